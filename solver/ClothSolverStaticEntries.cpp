#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

#include "solver/ClothSolver.h"

namespace {

// The vertex pairs of an element whose blocks its force term adds, by position in the element: a
// triangle's (a, b), (a, c), (b, c); a bend element's over opposite 1, hinge 0, hinge 1, opposite 2.
constexpr std::array<int, 2> kTrianglePairs[] = {{0, 1}, {0, 2}, {1, 2}};
constexpr std::array<int, 2> kBendPairs[] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};

} // namespace

bool ClothSolver::createStaticBlockEntries() {
    // Room for one entry per edge and per bend coupling, twice over, before the first step grows it.
    const int capacity = 2 * (edgeCount + bendCount);
    if (capacity > 0) {
        blockEntries =
            static_cast<BlockEntry*>(std::calloc(static_cast<std::size_t>(capacity), sizeof(BlockEntry)));
        if (blockEntries == nullptr) {
            return false;
        }
        std::uninitialized_fill_n(blockEntries, capacity, BlockEntry{});
    }
    blockEntryCapacity = capacity;

    // One entry per neighbour slot still without one; the partner's first slot naming this vertex shares
    // it. A pair listed twice thus gets a second, correctly paired entry that the matrix build merges.
    int entry = 0;
    for (int v = 0; v < vertexCount; ++v) {
        NeighbourList& list = neighbourLists[v];
        for (std::size_t slot = 0; slot < list.neighbours.size(); ++slot) {
            if (list.blockIndices[slot] != -1) {
                continue;
            }
            const int u = list.neighbours[slot];
            list.blockIndices[slot] = entry;
            NeighbourList& partner = neighbourLists[u];
            const auto back = std::find(partner.neighbours.begin(), partner.neighbours.end(), v);
            partner.blockIndices[static_cast<std::size_t>(back - partner.neighbours.begin())] = entry;
            blockEntries[entry] = BlockEntry{3 * std::min(u, v), 3 * std::max(u, v), Matrix3{}};
            ++entry;
        }
    }
    blockEntryCount = staticBlockEntryCount = entry;
    ++staticEntryGeneration;
    return true;
}

bool ClothSolver::findElementBlockIndices() {
    for (int t = 0; t < triangleCount; ++t) {
        const auto first = 3 * static_cast<std::size_t>(t);
        if (!findPairEntries(&triangles[first], kTrianglePairs, &triangleBlockIndices[first])) {
            return false;
        }
    }
    for (int b = 0; b < bendCount; ++b) {
        if (!findPairEntries(&bendElements[6 * static_cast<std::size_t>(b)], kBendPairs,
                             &bendBlockIndices[6 * static_cast<std::size_t>(b)])) {
            return false;
        }
    }
    // Entries added for pairs that no edge lists belong to the cloth as much as the others: the step must
    // not free them.
    staticBlockEntryCount = blockEntryCount;
    ++staticEntryGeneration;
    return true;
}

bool ClothSolver::findPairEntries(const int* vertices, std::span<const std::array<int, 2>> pairs,
                                  int* entries) {
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        const int entry = staticEntryFor(vertices[pairs[p][0]], vertices[pairs[p][1]]);
        if (entry < 0) {
            return false;
        }
        entries[p] = entry;
    }
    return true;
}

int ClothSolver::staticEntryOf(int first, int second) const {
    const NeighbourList& list = neighbourLists[static_cast<std::size_t>(first)];
    const auto found = std::find(list.neighbours.begin(), list.neighbours.end(), second);
    return found == list.neighbours.end()
               ? -1
               : list.blockIndices[static_cast<std::size_t>(found - list.neighbours.begin())];
}

// The entry of the pair from the first vertex's neighbour list, or a new entry for a pair the list lacks
// (a triangle edge missing from the edge list); -1 when no entry can be made.
int ClothSolver::staticEntryFor(int first, int second) {
    const int listed = staticEntryOf(first, second);
    if (listed >= 0) {
        return listed;
    }
    const int entry = appendBlockEntry();
    if (entry >= 0) {
        blockEntries[entry].row = 3 * std::min(first, second);
        blockEntries[entry].col = 3 * std::max(first, second);
    }
    return entry;
}
