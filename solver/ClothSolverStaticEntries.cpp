#include <algorithm>
#include <cstdlib>
#include <memory>

#include "solver/ClothSolver.h"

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
            blockEntries[entry].row = 3 * std::min(u, v);
            blockEntries[entry].col = 3 * std::max(u, v);
            ++entry;
        }
    }
    blockEntryCount = staticBlockEntryCount = entry;
    return true;
}

bool ClothSolver::findElementBlockIndices() {
    for (int t = 0; t < triangleCount; ++t) {
        const int* corner = &triangles[3 * static_cast<std::size_t>(t)];
        const int pairs[3][2] = {{corner[0], corner[1]}, {corner[0], corner[2]}, {corner[1], corner[2]}};
        for (int p = 0; p < 3; ++p) {
            const int entry = staticEntryFor(pairs[p][0], pairs[p][1]);
            if (entry < 0) {
                return false;
            }
            triangleBlockIndices[3 * t + p] = entry;
        }
    }
    for (int b = 0; b < bendCount; ++b) {
        // Opposite 1, hinge 0, hinge 1, opposite 2.
        const int* v = &bendElements[6 * static_cast<std::size_t>(b)];
        const int pairs[6][2] = {{v[0], v[1]}, {v[0], v[2]}, {v[0], v[3]},
                                 {v[1], v[2]}, {v[1], v[3]}, {v[2], v[3]}};
        for (int p = 0; p < 6; ++p) {
            const int entry = staticEntryFor(pairs[p][0], pairs[p][1]);
            if (entry < 0) {
                return false;
            }
            bendBlockIndices[6 * b + p] = entry;
        }
    }
    // Entries added for pairs that no edge lists belong to the cloth as much as the others: the step must
    // not free them.
    staticBlockEntryCount = blockEntryCount;
    return true;
}

// The entry of the pair from the first vertex's neighbour list, or a new entry for a pair the list lacks
// (a triangle edge missing from the edge list); -1 when no entry can be made.
int ClothSolver::staticEntryFor(int first, int second) {
    const NeighbourList& list = neighbourLists[first];
    const auto found = std::find(list.neighbours.begin(), list.neighbours.end(), second);
    if (found != list.neighbours.end()) {
        return list.blockIndices[static_cast<std::size_t>(found - list.neighbours.begin())];
    }
    const int entry = appendBlockEntry();
    if (entry >= 0) {
        blockEntries[entry].row = 3 * std::min(first, second);
        blockEntries[entry].col = 3 * std::max(first, second);
    }
    return entry;
}
