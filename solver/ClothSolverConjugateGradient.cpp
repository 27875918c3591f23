// The filtered preconditioned conjugate gradient, run in one parallel region per call: every stage is a
// loop over fixed row chunks that the team shares, with a barrier after each, and every thread keeps the
// same scalars, so the team takes each branch together. Stages, in order (all in this file):
//   warm start                    startVertices   every vertex: made finite, filtered, prescribed change
//   start                         startRows       row filters read; x gathered; b filtered; c = P b; r = b;
//                                                 d0 = b . c
//   first residual                residualRows    b = filtered A x; r -= b; c = filtered P r; d = r . c
//   each iteration, while d > tolerance x d0:
//     product                     productRows     q = filtered A c, the product once per chunk; c . q
//     update                      updateRows      x += a c; r -= a q; s = P r; d' = r . s
//     direction                   directionRows   c = filtered (s + (d' / d) c)
#include <algorithm>
#include <cmath>

#include <omp.h>

#include "solver/ClothSolver.h"
#include "solver/ConstraintFilter.h"
#include "solver/ParallelLoops.h"
#include "solver/RowChunks.h"

namespace {

// Dot product of two segments, its three terms in a fixed order.
double segmentDot(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The state one call shares among its team: the solver's vectors, the chunking, and two sets of chunk
// sums. A stage writes the set the stage before it did not, so a thread that races ahead into the next
// stage never overwrites sums that a slower thread is still adding up.
class FusedSolve {
public:
    FusedSolve(ClothSolver& solver, const RowChunks& chunks)
        : solver_(solver), chunks_(chunks), x_(solver.reducedSolution.data()), b_(solver.reducedRhs.data()),
          r_(solver.reducedResidual.data()), c_(solver.searchDirection.data()),
          q_(solver.directionProduct.data()), s_(solver.preconditionedResidual.data()),
          filters_(solver.rowFilters.data()) {}

    // Run by every thread of the team; returns the number of iterations done.
    int run(bool matrixReady, int maxIterations, double tolerance) {
        startVertices();
        // The product holds the matrix of the current numbering only after BuildSystemMatrix succeeded.
        if (!matrixReady) {
            return 0;
        }
        const double initialError = startRows();
        double error = residualRows();
        int iteration = 0;
        while (error > tolerance * initialError && iteration < maxIterations) {
            const double curvature = productRows();
            const double step = error / curvature;
            // Without positive curvature the matrix is not positive definite along c (or c has vanished):
            // the update would write inf or NaN into the solution, so the solve ends with the x it has.
            if (!(curvature > 0.0) || !std::isfinite(step)) {
                break;
            }
            const double nextError = updateRows(step);
            directionRows(nextError / error);
            error = nextError;
            ++iteration;
        }
        return iteration;
    }

private:
    // The rows of a chunk of output := A input, as one call, so that the product's loop runs over the
    // whole chunk; the rows' own work follows on the rows just written, still in cache.
    auto productInto(const double* input, double* output) const {
        return [this, input, output](int first, int last) {
            solver_.systemProduct.multiplyRows(first, last, input, output);
        };
    }

    // The start vector: the previous solution, made finite and filtered, with the prescribed change of every
    // held vertex. A breakdown of an earlier solve or a bad input must not poison every later step through
    // the warm start.
    void startVertices() {
        double* const full = solver_.fullSolution.data();
        const double* const current = solver_.positionBuffers[solver_.currentBuffer].data();
        const double* const next = solver_.positionBuffers[solver_.nextBuffer].data();
        const int vertexCount = solver_.vertexCount;
#pragma omp for schedule(static)
        for (int v = 0; v < vertexCount; ++v) {
            double* segment = full + 3 * static_cast<std::size_t>(v);
            for (int k = 0; k < 3; ++k) {
                if (!std::isfinite(segment[k])) {
                    segment[k] = 0.0;
                }
            }
            filterSegment(solver_, v, segment);
            if (solver_.constraintFlag[static_cast<std::size_t>(v)] > 0) {
                for (std::size_t k = 3 * static_cast<std::size_t>(v); k < 3 * static_cast<std::size_t>(v) + 3;
                     ++k) {
                    full[k] = next[k] - current[k];
                }
            }
        }
    }

    double startRows() {
        const double* const full = solver_.fullSolution.data();
        return sumOverRows(0, [&](int i, int vertex, std::size_t row) {
            const double* segment = full + 3 * static_cast<std::size_t>(vertex);
            std::copy(segment, segment + 3, x_ + row);
            filters_[i] = segmentFilterOf(solver_, vertex);
            filterRow(i, vertex, b_ + row);
            precondition(vertex, b_ + row, c_ + row);
            std::copy(b_ + row, b_ + row + 3, r_ + row);
            return segmentDot(b_ + row, c_ + row);
        });
    }

    // b is not needed any more after the start: its storage takes A x.
    double residualRows() {
        return sumOverRows(1, productInto(x_, b_), [&](int i, int vertex, std::size_t row) {
            filterRow(i, vertex, b_ + row);
            for (int k = 0; k < 3; ++k) {
                r_[row + k] -= b_[row + k];
            }
            precondition(vertex, r_ + row, c_ + row);
            filterRow(i, vertex, c_ + row);
            return segmentDot(r_ + row, c_ + row);
        });
    }

    double productRows() {
        return sumOverRows(0, productInto(c_, q_), [&](int i, int vertex, std::size_t row) {
            filterRow(i, vertex, q_ + row);
            return segmentDot(c_ + row, q_ + row);
        });
    }

    double updateRows(double step) {
        return sumOverRows(1, [&](int, int vertex, std::size_t row) {
            for (int k = 0; k < 3; ++k) {
                x_[row + k] += step * c_[row + k];
                r_[row + k] -= step * q_[row + k];
            }
            precondition(vertex, r_ + row, s_ + row);
            return segmentDot(r_ + row, s_ + row);
        });
    }

    void directionRows(double factor) {
        forEachChunk([&](int chunk) {
            for (int i = chunks_.begin(chunk); i < chunks_.end(chunk); ++i) {
                const std::size_t row = 3 * static_cast<std::size_t>(i);
                for (int k = 0; k < 3; ++k) {
                    s_[row + k] += factor * c_[row + k];
                    c_[row + k] = s_[row + k];
                }
                filterRow(i, solver_.freeToVertex[static_cast<std::size_t>(i)], c_ + row);
            }
        });
    }

    // The constraint filter on the segment y of row i (of `vertex`), as the row's filter was read at the
    // start.
    void filterRow(int i, int vertex, double* y) const {
        applySegmentFilter(filters_[i], solver_.filterMatrices[static_cast<std::size_t>(vertex)], y);
    }

    // output := P input for one row, with P the block-Jacobi preconditioner.
    void precondition(int vertex, const double* input, double* output) const {
        multiplySegment(solver_.preconditionerBlocks[static_cast<std::size_t>(vertex)], input, output);
    }

    // Runs visitChunk(chunk) for every chunk, the chunks shared by the team; ends with the team's barrier.
    template <typename VisitChunk> void forEachChunk(VisitChunk visitChunk) {
        const int count = chunks_.count;
#pragma omp for schedule(static)
        for (int chunk = 0; chunk < count; ++chunk) {
            visitChunk(chunk);
        }
    }

    // Runs visit(row, vertex, first value of the row) over every row and keeps each chunk's sum of the
    // visits' results, added in row order, in sum set `set`. Returns the sum over all rows: the chunk sums
    // added in chunk order, the same bits on every thread.
    template <typename Visit> double sumOverRows(int set, Visit visit) {
        return sumOverRows(
            set, [](int, int) {}, visit);
    }

    // The same, with prepareChunk(first row, end row) run on each chunk before its rows are visited.
    template <typename PrepareChunk, typename Visit>
    double sumOverRows(int set, PrepareChunk prepareChunk, Visit visit) {
        const int* const freeToVertex = solver_.freeToVertex.data();
        forEachChunk([&](int chunk) {
            prepareChunk(chunks_.begin(chunk), chunks_.end(chunk));
            double sum = 0.0;
            for (int i = chunks_.begin(chunk); i < chunks_.end(chunk); ++i) {
                sum += visit(i, freeToVertex[i], 3 * static_cast<std::size_t>(i));
            }
            partialSums_[set][chunk] = sum;
        });
        double sum = 0.0;
        for (int chunk = 0; chunk < chunks_.count; ++chunk) {
            sum += partialSums_[set][chunk];
        }
        return sum;
    }

    ClothSolver& solver_;
    const RowChunks& chunks_;
    double* const x_;
    double* const b_;
    double* const r_;
    double* const c_;
    double* const q_;
    double* const s_;
    SegmentFilter* const filters_;
    double partialSums_[2][RowChunks::kMaxChunks] = {};
};

} // namespace

int ClothSolver::ConjugateGradient(int maxIterations, double tolerance) {
    const RowChunks chunks(freeVertexCount);
    FusedSolve solve(*this, chunks);
    const bool matrixReady = systemProduct.rowCount() == freeVertexCount;
    const int team = teamSizeFor(std::max(vertexCount, freeVertexCount), chunks.count);
    int iterations = 0;
#pragma omp parallel num_threads(team)
    {
        const int done = solve.run(matrixReady, maxIterations, tolerance);
#pragma omp master
        iterations = done;
    }
    return iterations;
}
