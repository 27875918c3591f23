#include <algorithm>
#include <cassert>
#include <new>

#include "solver/ClothSolver.h"

namespace {

// A pair term that couples a vertex with itself contributes both of its symmetric blocks to the diagonal.
// Adding m(i,j) + m(j,i) as one sum keeps a symmetric diagonal block exactly symmetric.
void addSymmetricPart(Matrix3& diagonal, const Matrix3& m) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            diagonal(i, j) += m(i, j) + m(j, i);
        }
    }
}

// Entries hold the upper-triangle block: a block computed for row > column goes in transposed.
void addToEntry(BlockEntry& entry, int rowVertex, int colVertex, const Matrix3& m) {
    const bool transposed = rowVertex > colVertex;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            entry.block(i, j) += transposed ? m(j, i) : m(i, j);
        }
    }
    if (entry.row < 0 || entry.col < 0) {
        entry.row = 3 * std::min(rowVertex, colVertex);
        entry.col = 3 * std::max(rowVertex, colVertex);
    }
}

// Lists, per row vertex, the entries whose two vertices are both in the system. An entry that couples a
// vertex with itself (a bend element whose opposite vertices coincide) belongs to the diagonal: it is
// folded into the diagonal block, where the product and the preconditioner see it once.
void gatherRowEntries(ClothSolver& solver) {
    solver.rowEntries.resize(static_cast<std::size_t>(solver.vertexCount));
    for (auto& list : solver.rowEntries) {
        list.clear();
    }
    for (int k = 0; k < solver.blockEntryCount; ++k) {
        BlockEntry& entry = solver.blockEntries[k];
        if (entry.row < 0 || entry.col < 0) {
            continue;
        }
        const int rowVertex = entry.row / 3;
        const int colVertex = entry.col / 3;
        if (!solver.inSystem[static_cast<std::size_t>(rowVertex)] ||
            !solver.inSystem[static_cast<std::size_t>(colVertex)]) {
            continue;
        }
        if (rowVertex == colVertex) {
            addSymmetricPart(solver.diagonalBlocks[static_cast<std::size_t>(rowVertex)], entry.block);
            entry.block = Matrix3{};
            continue;
        }
        solver.rowEntries[static_cast<std::size_t>(rowVertex)].emplace_back(k, colVertex);
    }
}

// True when the pair at j is followed by one of the same column: it is not the last of its run.
bool continuesRun(const std::vector<std::pair<int, int>>& list, std::size_t j) {
    return j + 1 < list.size() && list[j].second == list[j + 1].second;
}

// Sorts each reduced row's list by column and sums each run of equal columns into the run's last entry.
// Returns the number of distinct off-diagonal blocks.
int sortAndMergeRows(ClothSolver& solver) {
    int blockCount = 0;
    for (int i = 0; i < solver.freeVertexCount; ++i) {
        auto& list =
            solver.rowEntries[static_cast<std::size_t>(solver.freeToVertex[static_cast<std::size_t>(i)])];
        std::sort(list.begin(), list.end(), ClothSolver::columnLess);
        for (std::size_t j = 0; j < list.size(); ++j) {
            if (continuesRun(list, j)) {
                Matrix3& next = solver.blockEntries[list[j + 1].first].block;
                const Matrix3& current = solver.blockEntries[list[j].first].block;
                for (int e = 0; e < 9; ++e) {
                    next.m[e] += current.m[e];
                }
            } else {
                ++blockCount;
            }
        }
    }
    return blockCount;
}

void writeBlock(ClothSolver& solver, int position, int column, const Matrix3& block) {
    std::copy(block.m, block.m + 9, solver.bsrValues.data() + 9 * static_cast<std::size_t>(position));
    solver.bsrColumns[static_cast<std::size_t>(position)] = column;
}

void writeCompressedRows(ClothSolver& solver, int blockCount) {
    const int n = solver.freeVertexCount;
    const auto total = static_cast<std::size_t>(blockCount) + static_cast<std::size_t>(n);
    solver.bsrValues.fit(9 * total);
    solver.bsrColumns.fit(total);
    solver.bsrRowIndex.fit(static_cast<std::size_t>(n) + 1);
    solver.bsrRowIndex[0] = 0;
    int position = 0;
    for (int i = 0; i < n; ++i) {
        const int vertex = solver.freeToVertex[static_cast<std::size_t>(i)];
        writeBlock(solver, position++, i, solver.diagonalBlocks[static_cast<std::size_t>(vertex)]);
        const auto& list = solver.rowEntries[static_cast<std::size_t>(vertex)];
        for (std::size_t j = 0; j < list.size(); ++j) {
            if (continuesRun(list, j)) {
                continue;
            }
            const int column = solver.vertexToFree[static_cast<std::size_t>(list[j].second)];
            writeBlock(solver, position++, column, solver.blockEntries[list[j].first].block);
        }
        solver.bsrRowIndex[static_cast<std::size_t>(i) + 1] = position;
    }
}

} // namespace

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
        addToEntry(blockEntries[entry], rowVertex, colVertex, m);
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
    if (rowVertex == colVertex) {
        addSymmetricPart(diagonalBlocks[static_cast<std::size_t>(rowVertex)], block);
    } else {
        addToEntry(blockEntries[entryIndex], rowVertex, colVertex, block);
    }
    return entryIndex;
}

bool ClothSolver::columnLess(const std::pair<int, int>& first, const std::pair<int, int>& second) {
    // The tie on the entry index fixes the order in which equal pairs are summed, whatever the sort.
    return first.second < second.second || (first.second == second.second && first.first < second.first);
}

bool ClothSolver::BuildSystemMatrix() {
    assert(freeVertexCount >= 0 && freeVertexCount <= vertexCount);
    try {
        gatherRowEntries(*this);
        writeCompressedRows(*this, sortAndMergeRows(*this));
        systemProduct.assign(freeVertexCount, bsrRowIndex.data(), bsrColumns.data(), bsrValues.data());
        return true;
    } catch (const std::bad_alloc&) {
        systemProduct.release();
        bsrValues.release();
        bsrColumns.release();
        bsrRowIndex.release();
        return false;
    }
}
