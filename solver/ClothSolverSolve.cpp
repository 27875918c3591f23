// The constraint filters of the solve and the block-Jacobi preconditioner.
#include <algorithm>

#include "solver/ClothSolver.h"
#include "solver/ConstraintFilter.h"
#include "solver/ParallelLoops.h"

namespace {

// Only point or attach (1), line (2) and plane (3) hold a vertex; the soft value -1 does not.
constexpr std::int8_t kPointConstraint = 1;

// Chunk of the loops over the reduced rows: a 32nd of the rows, at least one.
int rowChunk(int rowCount) {
    return std::max(1, rowCount / 32);
}

Matrix3 multiply(const Matrix3& a, const Matrix3& b) {
    Matrix3 product;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            product(i, j) = a(i, 0) * b(0, j) + a(i, 1) * b(1, j) + a(i, 2) * b(2, j);
        }
    }
    return product;
}

// The adjugate over the determinant; a zero block when the determinant is exactly 0.
Matrix3 inverse(const Matrix3& m) {
    Matrix3 adjugate;
    adjugate(0, 0) = m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1);
    adjugate(0, 1) = m(0, 2) * m(2, 1) - m(0, 1) * m(2, 2);
    adjugate(0, 2) = m(0, 1) * m(1, 2) - m(0, 2) * m(1, 1);
    adjugate(1, 0) = m(1, 2) * m(2, 0) - m(1, 0) * m(2, 2);
    adjugate(1, 1) = m(0, 0) * m(2, 2) - m(0, 2) * m(2, 0);
    adjugate(1, 2) = m(0, 2) * m(1, 0) - m(0, 0) * m(1, 2);
    adjugate(2, 0) = m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0);
    adjugate(2, 1) = m(0, 1) * m(2, 0) - m(0, 0) * m(2, 1);
    adjugate(2, 2) = m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0);
    const double determinant = m(0, 0) * adjugate(0, 0) + m(0, 1) * adjugate(1, 0) + m(0, 2) * adjugate(2, 0);
    if (determinant == 0.0) {
        return Matrix3{};
    }
    for (double& value : adjugate.m) {
        value /= determinant;
    }
    return adjugate;
}

} // namespace

void ClothSolver::FILTER(double* vector) const {
#pragma omp parallel for schedule(dynamic, 100) if (vertexCount >= kMinParallelCount)
    for (int v = 0; v < vertexCount; ++v) {
        filterSegment(*this, v, vector + 3 * static_cast<std::size_t>(v));
    }
}

void ClothSolver::REDUCED_FILTER(double* vector) const {
    const int n = freeVertexCount;
#pragma omp parallel for schedule(dynamic, rowChunk(n)) if (n >= kMinParallelCount)
    for (int i = 0; i < n; ++i) {
        filterSegment(*this, freeToVertex[static_cast<std::size_t>(i)],
                      vector + 3 * static_cast<std::size_t>(i));
    }
}

void ClothSolver::SetUpPreconditioner() {
#pragma omp parallel for schedule(dynamic, 100) if (vertexCount >= kMinParallelCount)
    for (int v = 0; v < vertexCount; ++v) {
        const auto vertex = static_cast<std::size_t>(v);
        const std::int8_t flag = constraintFlag[vertex];
        Matrix3& block = preconditionerBlocks[vertex];
        if (materials.mass[vertex] == 0.0) {
            block = Matrix3{};
        } else if (flag <= 0) {
            block = inverse(diagonalBlocks[vertex]);
        } else if (flag == kPointConstraint) {
            // S = 0 makes S D + I - S the identity, whatever D holds.
            block = Matrix3{{1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0}};
        } else {
            const Matrix3& filter = filterMatrices[vertex];
            Matrix3 held = multiply(filter, diagonalBlocks[vertex]);
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) {
                    held(i, j) += (i == j ? 1.0 : 0.0) - filter(i, j);
                }
            }
            block = inverse(held);
        }
    }
}
