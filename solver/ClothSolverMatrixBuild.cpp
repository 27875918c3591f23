// Compressed block rows of the step's reduced system: the static pattern, kept from step to step, refilled
// with this step's values, and the step's dynamic entries merged into it in a fixed order. Stages:
//   pattern          StaticBlockPattern::build      StaticBlockPattern.cpp, when the in-system set or the
//                                                   static entries changed
//   self-couplings   foldStaticSelfCouplings        this file
//   dynamic pairs    gatherDynamicPairs             this file, folding dynamic self-couplings on the way
//   layout           writeStaticLayout or           this file, when the layout differs from the last build's
//                    writeMergedLayout
//   values           writeStaticValues or           this file, rows in parallel; the merge is walked
//                    writeMergedValues              only when there are dynamic pairs
//   product          SymmetricBlockProduct::assign  SymmetricBlockProduct.cpp, with a new layout only
#include <algorithm>
#include <cassert>
#include <climits>
#include <new>

#include "solver/ClothSolver.h"
#include "solver/MatrixBlocks.h"
#include "solver/ParallelLoops.h"

namespace {

PatternInputs patternInputs(const ClothSolver& solver) {
    PatternInputs inputs;
    inputs.entries = solver.blockEntries;
    inputs.staticCount = solver.staticBlockEntryCount;
    inputs.staticGeneration = solver.staticEntryGeneration;
    inputs.vertexCount = solver.vertexCount;
    inputs.inSystem = solver.inSystem.data();
    inputs.rowCount = solver.freeVertexCount;
    inputs.freeToVertex = solver.freeToVertex.data();
    inputs.vertexToFree = solver.vertexToFree.data();
    return inputs;
}

// An entry that couples a vertex with itself (a bend element whose opposite vertices coincide) belongs to
// the diagonal: it is folded into the diagonal block, where the product and the preconditioner see it once,
// and cleared, so that a second build of the same step does not add it again.
void foldIntoDiagonal(ClothSolver& solver, int entry) {
    BlockEntry& coupling = solver.blockEntries[entry];
    addSymmetricPart(solver.diagonalBlocks[static_cast<std::size_t>(coupling.row / 3)], coupling.block);
    coupling.block = Matrix3{};
}

void foldStaticSelfCouplings(ClothSolver& solver) {
    for (const int entry : solver.staticPattern.selfCouplings()) {
        foldIntoDiagonal(solver, entry);
    }
}

// The reduced row of a dynamic entry whose two vertices are both in the system and differ; -1 otherwise.
int dynamicPairRow(const ClothSolver& solver, const BlockEntry& entry) {
    if (entry.row < 0 || entry.col < 0 || entry.row == entry.col) {
        return -1;
    }
    const auto rowVertex = static_cast<std::size_t>(entry.row / 3);
    const auto columnVertex = static_cast<std::size_t>(entry.col / 3);
    return solver.inSystem[rowVertex] && solver.inSystem[columnVertex] ? solver.vertexToFree[rowVertex] : -1;
}

// The step's dynamic entries whose two vertices are both in the system, sorted by row, column and entry,
// with each row's range in dynamicRowStart. The pairs are placed row by row in entry order (a counting
// sort), then each row is sorted by column with the entry breaking ties, which fixes the order in which
// equal pairs are summed.
void gatherDynamicPairs(ClothSolver& solver) {
    std::vector<DynamicPair>& pairs = solver.dynamicPairs;
    std::vector<int>& rowStart = solver.dynamicRowStart;
    const int n = solver.freeVertexCount;
    rowStart.assign(static_cast<std::size_t>(n) + 1, 0);
    int count = 0;
    for (int k = solver.staticBlockEntryCount; k < solver.blockEntryCount; ++k) {
        const BlockEntry& entry = solver.blockEntries[k];
        if (entry.row >= 0 && entry.row == entry.col &&
            solver.inSystem[static_cast<std::size_t>(entry.row / 3)]) {
            foldIntoDiagonal(solver, k);
        }
        const int row = dynamicPairRow(solver, entry);
        if (row >= 0) {
            ++rowStart[static_cast<std::size_t>(row) + 1];
            ++count;
        }
    }
    pairs.resize(static_cast<std::size_t>(count));
    if (count == 0) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        rowStart[static_cast<std::size_t>(i) + 1] += rowStart[static_cast<std::size_t>(i)];
    }
    // Placing a pair advances its row's start to the next row's, so that the starts end one row late.
    for (int k = solver.staticBlockEntryCount; k < solver.blockEntryCount; ++k) {
        const BlockEntry& entry = solver.blockEntries[k];
        const int row = dynamicPairRow(solver, entry);
        if (row >= 0) {
            const int column = solver.vertexToFree[static_cast<std::size_t>(entry.col / 3)];
            pairs[static_cast<std::size_t>(rowStart[static_cast<std::size_t>(row)]++)] = {row, column, k};
        }
    }
    for (int i = n; i > 0; --i) {
        rowStart[static_cast<std::size_t>(i)] = rowStart[static_cast<std::size_t>(i) - 1];
    }
    rowStart[0] = 0;
#pragma omp parallel for schedule(dynamic, 256) if (n >= kMinParallelCount)
    for (int i = 0; i < n; ++i) {
        std::sort(pairs.begin() + rowStart[static_cast<std::size_t>(i)],
                  pairs.begin() + rowStart[static_cast<std::size_t>(i) + 1],
                  [](const DynamicPair& a, const DynamicPair& b) {
                      return a.column != b.column ? a.column < b.column : a.entry < b.entry;
                  });
    }
}

// Walks the blocks of reduced row i in the order of the compressed row: the diagonal, then every column
// of the static pattern or of the dynamic pairs in ascending order. visit(column, static position or -1,
// first dynamic pair, end of the dynamic pairs) is called once per block.
template <typename Visit> void walkRow(const ClothSolver& solver, int i, Visit visit) {
    const StaticBlockPattern& pattern = solver.staticPattern;
    const std::vector<DynamicPair>& pairs = solver.dynamicPairs;
    int position = pattern.rowStart()[static_cast<std::size_t>(i)];
    const int positionEnd = pattern.rowStart()[static_cast<std::size_t>(i) + 1];
    visit(i, position++, 0, 0);
    int pair = pairs.empty() ? 0 : solver.dynamicRowStart[static_cast<std::size_t>(i)];
    const int pairEnd = pairs.empty() ? 0 : solver.dynamicRowStart[static_cast<std::size_t>(i) + 1];
    while (position < positionEnd || pair < pairEnd) {
        const int staticColumn =
            position < positionEnd ? pattern.columns()[static_cast<std::size_t>(position)] : INT_MAX;
        const int dynamicColumn = pair < pairEnd ? pairs[static_cast<std::size_t>(pair)].column : INT_MAX;
        const int column = std::min(staticColumn, dynamicColumn);
        int runEnd = pair;
        while (runEnd < pairEnd && pairs[static_cast<std::size_t>(runEnd)].column == column) {
            ++runEnd;
        }
        visit(column, staticColumn == column ? position++ : -1, pair, runEnd);
        pair = runEnd;
    }
}

// The compressed layout is the static pattern's.
void writeStaticLayout(ClothSolver& solver) {
    const StaticBlockPattern& pattern = solver.staticPattern;
    solver.bsrRowIndex.fit(pattern.rowStart().size());
    std::copy(pattern.rowStart().begin(), pattern.rowStart().end(), solver.bsrRowIndex.data());
    solver.bsrColumns.fit(pattern.columns().size());
    std::copy(pattern.columns().begin(), pattern.columns().end(), solver.bsrColumns.data());
}

// The compressed layout of the static pattern with the dynamic pairs' new columns merged in.
void writeMergedLayout(ClothSolver& solver) {
    const int n = solver.freeVertexCount;
    solver.bsrRowIndex.fit(static_cast<std::size_t>(n) + 1);
    int* const rowIndex = solver.bsrRowIndex.data();
    rowIndex[0] = 0;
#pragma omp parallel for schedule(static) if (n >= kMinParallelCount)
    for (int i = 0; i < n; ++i) {
        int blocks = 0;
        walkRow(solver, i, [&](int, int, int, int) { ++blocks; });
        rowIndex[i + 1] = blocks;
    }
    for (int i = 0; i < n; ++i) {
        rowIndex[i + 1] += rowIndex[i];
    }
    solver.bsrColumns.fit(static_cast<std::size_t>(rowIndex[n]));
    int* const columns = solver.bsrColumns.data();
#pragma omp parallel for schedule(static) if (n >= kMinParallelCount)
    for (int i = 0; i < n; ++i) {
        int position = rowIndex[i];
        walkRow(solver, i, [&](int column, int, int, int) { columns[position++] = column; });
    }
}

// Sums blocks into one value in the order they are handed over: the first is copied, the others added.
class BlockSum {
public:
    explicit BlockSum(double* target) : target_(target) {}
    void add(const Matrix3& block) {
        for (int e = 0; e < 9; ++e) {
            target_[e] = started_ ? target_[e] + block.m[e] : block.m[e];
        }
        started_ = true;
    }

private:
    double* target_;
    bool started_ = false;
};

// Without dynamic pairs a row's blocks are its diagonal block and its static positions, in the pattern's
// order: no merge to walk.
void writeStaticValues(ClothSolver& solver) {
    const int n = solver.freeVertexCount;
    const StaticBlockPattern& pattern = solver.staticPattern;
    const int* const rowStart = pattern.rowStart().data();
    const int* const sourceStart = pattern.sourceStart().data();
    const int* const sources = pattern.sources().data();
    const BlockEntry* const entries = solver.blockEntries;
    solver.bsrValues.fit(9 * static_cast<std::size_t>(rowStart[n]));
    double* const values = solver.bsrValues.data();
#pragma omp parallel for schedule(static) if (n >= kMinParallelCount)
    for (int i = 0; i < n; ++i) {
        const Matrix3& diagonal =
            solver.diagonalBlocks[static_cast<std::size_t>(solver.freeToVertex[static_cast<std::size_t>(i)])];
        std::copy(diagonal.m, diagonal.m + 9, values + 9 * static_cast<std::size_t>(rowStart[i]));
        for (int position = rowStart[i] + 1; position < rowStart[i + 1]; ++position) {
            BlockSum sum(values + 9 * static_cast<std::size_t>(position));
            for (int s = sourceStart[position]; s < sourceStart[position + 1]; ++s) {
                sum.add(entries[sources[s]].block);
            }
        }
    }
}

// Every block of every row: the diagonal block, then per column the static entries in ascending order,
// then the dynamic entries in ascending order, which is the order in which their pairs were made.
void writeMergedValues(ClothSolver& solver) {
    const int n = solver.freeVertexCount;
    const StaticBlockPattern& pattern = solver.staticPattern;
    const int* const sourceStart = pattern.sourceStart().data();
    const int* const sources = pattern.sources().data();
    const BlockEntry* const entries = solver.blockEntries;
    const DynamicPair* const pairs = solver.dynamicPairs.data();
    const int* const rowIndex = solver.bsrRowIndex.data();
    solver.bsrValues.fit(9 * static_cast<std::size_t>(rowIndex[n]));
    double* const values = solver.bsrValues.data();
#pragma omp parallel for schedule(static) if (n >= kMinParallelCount)
    for (int i = 0; i < n; ++i) {
        const auto vertex = static_cast<std::size_t>(solver.freeToVertex[static_cast<std::size_t>(i)]);
        double* target = values + 9 * static_cast<std::size_t>(rowIndex[i]);
        walkRow(solver, i, [&](int column, int staticPosition, int pair, int pairEnd) {
            BlockSum sum(target);
            if (column == i) {
                sum.add(solver.diagonalBlocks[vertex]);
            } else if (staticPosition >= 0) {
                for (int s = sourceStart[staticPosition]; s < sourceStart[staticPosition + 1]; ++s) {
                    sum.add(entries[sources[s]].block);
                }
            }
            for (; pair < pairEnd; ++pair) {
                sum.add(entries[pairs[pair].entry].block);
            }
            target += 9;
        });
    }
}

} // namespace

bool ClothSolver::BuildSystemMatrix() {
    assert(freeVertexCount >= 0 && freeVertexCount <= vertexCount);
    try {
        const PatternInputs inputs = patternInputs(*this);
        bool layoutChanged = false;
        if (!staticPattern.matches(inputs)) {
            staticPattern.build(inputs);
            layoutChanged = true;
        }
        foldStaticSelfCouplings(*this);
        gatherDynamicPairs(*this);
        if (!dynamicPairs.empty()) {
            writeMergedLayout(*this);
            layoutChanged = true;
        } else if (layoutChanged || !compressedLayoutIsStatic) {
            writeStaticLayout(*this);
            layoutChanged = true;
        }
        compressedLayoutIsStatic = dynamicPairs.empty();
        if (compressedLayoutIsStatic) {
            writeStaticValues(*this);
        } else {
            writeMergedValues(*this);
        }
        if (layoutChanged) {
            systemProduct.assign(freeVertexCount, bsrRowIndex.data(), bsrColumns.data(), bsrValues.data());
        }
        return true;
    } catch (const std::bad_alloc&) {
        staticPattern.forget();
        compressedLayoutIsStatic = false;
        systemProduct.release();
        bsrValues.release();
        bsrColumns.release();
        bsrRowIndex.release();
        return false;
    }
}
