// The blocks of the system matrix: pair terms add them into the entries of their vertex pairs.
#include <algorithm>
#include <cassert>

#include "solver/ClothSolver.h"
#include "solver/MatrixBlocks.h"

void ClothSolver::addBlock(int rowVertex, int colVertex, const Matrix3& m) {
    if (rowVertex < 0 || colVertex < 0 || rowVertex >= vertexCount || colVertex >= vertexCount) {
        return;
    }
    if (rowVertex == colVertex) {
        addSymmetricPart(diagonalBlocks[static_cast<std::size_t>(rowVertex)], m);
        return;
    }
    // A dynamic pair is never entered into the neighbour lists: each of its blocks takes an entry of its own,
    // and BuildSystemMatrix merges them.
    const int entry = staticEntryFor(rowVertex, colVertex);
    if (entry >= 0) {
        addToBlockEntry(blockEntries[entry], rowVertex, colVertex, m);
    } else {
        blockEntryGrowthFailed = true;
    }
}

int ClothSolver::addBlockAt(int entryIndex, int rowVertex, int colVertex, const Matrix3& block) {
    const bool valid = entryIndex >= 0 && entryIndex < blockEntryCount && rowVertex >= 0 && colVertex >= 0 &&
                       rowVertex < vertexCount && colVertex < vertexCount;
    assert(valid && "addBlockAt needs an entry in use and two vertices of the mesh");
    if (!valid) {
        return entryIndex;
    }
    // Set-up pairs every static entry, so an element's add never changes the static layout and touches
    // nothing but its own entry: elements of one colour group add in parallel.
    if (rowVertex == colVertex) {
        addSymmetricPart(diagonalBlocks[static_cast<std::size_t>(rowVertex)], block);
    } else {
        addToBlockEntry(blockEntries[entryIndex], rowVertex, colVertex, block);
    }
    return entryIndex;
}

bool ClothSolver::columnLess(const std::pair<int, int>& first, const std::pair<int, int>& second) {
    // The tie on the entry index fixes the order in which equal pairs are summed, whatever the sort.
    return first.second < second.second || (first.second == second.second && first.first < second.first);
}
