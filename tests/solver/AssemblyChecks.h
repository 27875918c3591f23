#pragma once

// Helpers of the tests that run force terms of the assembly on a set-up solver.

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "ElementChecks.h"
#include "solver/ClothSolver.h"

// What EvalA clears before its terms run.
inline void clearAssembly(ClothSolver& solver) {
    std::fill(solver.force.begin(), solver.force.end(), 0.0);
    std::fill(solver.diagonalBlocks.begin(), solver.diagonalBlocks.end(), Matrix3{});
    std::fill(solver.strain.begin(), solver.strain.end(), 0.0);
    std::fill(solver.inSystem.begin(), solver.inSystem.end(), 0);
    for (int entry = 0; entry < solver.blockEntryCount; ++entry) {
        solver.blockEntries[entry].block = Matrix3{};
    }
}

// The assembled matrix as a dense one over all vertices: diagonal blocks, every entry's block above the
// diagonal and its transpose below.
inline std::vector<std::vector<double>> denseSystem(const ClothSolver& solver) {
    const int size = 3 * solver.vertexCount;
    std::vector<std::vector<double>> dense(size, std::vector<double>(size, 0.0));
    const auto add = [&dense](int row, int column, const Matrix3& block) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                dense[row + i][column + j] += block(i, j);
            }
        }
    };
    for (int v = 0; v < solver.vertexCount; ++v) {
        add(3 * v, 3 * v, solver.diagonalBlocks[v]);
    }
    for (int entry = 0; entry < solver.blockEntryCount; ++entry) {
        const BlockEntry& e = solver.blockEntries[entry];
        if (e.row >= 0) {
            EXPECT_LT(e.row, e.col);
            add(e.row, e.col, e.block);
            add(e.col, e.row, transposed(e.block));
        }
    }
    return dense;
}
