#include <algorithm>
#include <cmath>

#include "solver/ClothSolver.h"
#include "solver/ParallelLoops.h"
#include "solver/VectorKernels.h"

namespace {

// Only point or attach (1), line (2) and plane (3) hold a vertex; the soft value -1 does not.
constexpr std::int8_t kPointConstraint = 1;

// Chunk of the loops over the reduced rows: a 32nd of the rows, at least one.
int rowChunk(int rowCount) {
    return std::max(1, rowCount / 32);
}

void multiply(const Matrix3& m, const double* y, double* product) {
    for (int i = 0; i < 3; ++i) {
        product[i] = m(i, 0) * y[0] + m(i, 1) * y[1] + m(i, 2) * y[2];
    }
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

// Projects the segment y of vertex v onto the directions in which v may move. A point or attach
// constraint zeroes the segment outright: a product with its zero filter would turn inf into NaN.
void filterSegment(const ClothSolver& solver, int v, double* y) {
    const auto vertex = static_cast<std::size_t>(v);
    const std::int8_t flag = solver.constraintFlag[vertex];
    if (flag > 0) {
        if (flag == kPointConstraint) {
            y[0] = y[1] = y[2] = 0.0;
            return;
        }
        const double segment[3] = {y[0], y[1], y[2]};
        multiply(solver.filterMatrices[vertex], segment, y);
    } else if (solver.materials.mass[vertex] == 0.0 || solver.vertexTriangles[vertex].empty()) {
        y[0] = y[1] = y[2] = 0.0;
    }
}

// output := P input over the reduced rows, with P the block-Jacobi preconditioner.
void applyPreconditioner(const ClothSolver& solver, const double* input, double* output) {
    const int n = solver.freeVertexCount;
#pragma omp parallel for schedule(static, rowChunk(n)) if (n >= kMinParallelCount)
    for (int i = 0; i < n; ++i) {
        const int vertex = solver.freeToVertex[static_cast<std::size_t>(i)];
        const auto row = 3 * static_cast<std::size_t>(i);
        multiply(solver.preconditionerBlocks[static_cast<std::size_t>(vertex)], input + row, output + row);
    }
}

// The start vector: the previous solution, made finite and filtered, with the prescribed change of every
// held vertex; then gathered into the reduced rows of x.
void warmStart(ClothSolver& solver) {
    double* const full = solver.fullSolution.data();
    const auto dofs = 3 * static_cast<long>(solver.vertexCount);
    // A breakdown of an earlier solve or a bad input must not poison every later step through the warm start.
#pragma omp parallel for schedule(static) if (solver.vertexCount >= kMinParallelCount)
    for (long k = 0; k < dofs; ++k) {
        if (!std::isfinite(full[k])) {
            full[k] = 0.0;
        }
    }
    solver.FILTER(full);
    const double* const current = solver.positionBuffers[solver.currentBuffer].data();
    const double* const next = solver.positionBuffers[solver.nextBuffer].data();
#pragma omp parallel for schedule(dynamic, 100) if (solver.vertexCount >= kMinParallelCount)
    for (int v = 0; v < solver.vertexCount; ++v) {
        if (solver.constraintFlag[static_cast<std::size_t>(v)] > 0) {
            for (std::size_t k = 3 * static_cast<std::size_t>(v); k < 3 * static_cast<std::size_t>(v) + 3;
                 ++k) {
                full[k] = next[k] - current[k];
            }
        }
    }
    double* const x = solver.reducedSolution.data();
    for (int i = 0; i < solver.freeVertexCount; ++i) {
        const double* segment =
            full + 3 * static_cast<std::size_t>(solver.freeToVertex[static_cast<std::size_t>(i)]);
        std::copy(segment, segment + 3, x + 3 * static_cast<std::size_t>(i));
    }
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

int ClothSolver::ConjugateGradient(int maxIterations, double tolerance) {
    using vectorKernels::axpy;
    using vectorKernels::copy;
    using vectorKernels::dot;

    warmStart(*this);
    // The product holds the matrix of the current numbering only after BuildSystemMatrix succeeded.
    if (systemProduct.rowCount() != freeVertexCount) {
        return 0;
    }
    const auto size = 3 * static_cast<std::size_t>(freeVertexCount);
    double* const x = reducedSolution.data();
    double* const b = reducedRhs.data();
    double* const r = reducedResidual.data();
    double* const c = searchDirection.data();
    double* const q = directionProduct.data();
    double* const s = preconditionedResidual.data();

    REDUCED_FILTER(b);
    applyPreconditioner(*this, b, c);
    const double initialError = dot(size, b, c);
    copy(size, b, r);
    // b is not needed any more: its storage takes A x.
    systemProduct.multiply(x, b);
    REDUCED_FILTER(b);
    axpy(size, -1.0, b, r);
    applyPreconditioner(*this, r, c);
    REDUCED_FILTER(c);
    double error = dot(size, r, c);

    int iteration = 0;
    while (error > tolerance * initialError && iteration < maxIterations) {
        systemProduct.multiply(c, q);
        REDUCED_FILTER(q);
        const double curvature = dot(size, c, q);
        const double step = error / curvature;
        // Without positive curvature the matrix is not positive definite along c (or c has vanished): the
        // update would write inf or NaN into the solution, so the solve ends with the x it has.
        if (!(curvature > 0.0) || !std::isfinite(step)) {
            break;
        }
        axpy(size, step, c, x);
        axpy(size, -step, q, r);
        applyPreconditioner(*this, r, s);
        const double nextError = dot(size, r, s);
        axpy(size, nextError / error, c, s);
        copy(size, s, c);
        REDUCED_FILTER(c);
        error = nextError;
        ++iteration;
    }
    return iteration;
}
