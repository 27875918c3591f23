// Chooses the vertices of the hold records the solver node makes itself, and the kind of each constraint
// node type.
#include "nodes/solver/StateHold.h"

namespace {

// One flag per vertex below `vertexCount`, set for the listed ones.
std::vector<char> marks(std::span<const int> listed, int vertexCount) {
    std::vector<char> marked(static_cast<std::size_t>(vertexCount > 0 ? vertexCount : 0), 0);
    for (const int vertex : listed) {
        if (vertex >= 0 && vertex < vertexCount) {
            marked[static_cast<std::size_t>(vertex)] = 1;
        }
    }
    return marked;
}

} // namespace

std::vector<int> heldVertices(std::span<const int> listed, int vertexCount, bool holdListed) {
    const std::vector<char> marked = marks(listed, vertexCount);
    std::vector<int> held;
    for (int v = 0; v < vertexCount; ++v) {
        if ((marked[static_cast<std::size_t>(v)] != 0) == holdListed) {
            held.push_back(v);
        }
    }
    return held;
}

std::vector<int> partialHoldVertices(std::span<const int> selected, std::span<const int> supplied,
                                     int vertexCount) {
    const std::vector<char> chosen = marks(selected, vertexCount);
    std::vector<int> held;
    for (const int v : heldVertices(supplied, vertexCount, true)) {
        if (chosen[static_cast<std::size_t>(v)] == 0) {
            held.push_back(v);
        }
    }
    return held;
}

int constraintKind(unsigned typeId) {
    constexpr unsigned kLineConstraint = 0xF0008;
    constexpr unsigned kPlaneConstraint = 0xF0009;
    switch (typeId) {
    case kLineConstraint:
        return 1;
    case kPlaneConstraint:
        return 2;
    default:
        return 0;
    }
}
