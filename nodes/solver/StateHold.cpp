// Chooses the vertices of the hold records the solver node makes itself, and the kind of each constraint
// node type.
#include "nodes/solver/StateHold.h"

std::vector<int> heldVertices(std::span<const int> listed, int vertexCount, bool holdListed) {
    std::vector<char> marked(static_cast<std::size_t>(vertexCount > 0 ? vertexCount : 0), 0);
    for (const int vertex : listed) {
        if (vertex >= 0 && vertex < vertexCount) {
            marked[static_cast<std::size_t>(vertex)] = 1;
        }
    }
    std::vector<int> held;
    for (int v = 0; v < vertexCount; ++v) {
        if ((marked[static_cast<std::size_t>(v)] != 0) == holdListed) {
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
