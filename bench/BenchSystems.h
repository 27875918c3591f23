#pragma once

#include <vector>

#include <Eigen/SparseCore>
#include <benchmark/benchmark.h>

#include "solver/ClothSolver.h"

// The sheet-shaped systems that the matrix and solve benchmarks share, built once per size: a compressed,
// preconditioned system on a solver with a right-hand side, and the same matrix with both triangles in
// Eigen's row-major sparse form, as a user of Eigen would hold it.
struct BenchSystem {
    ClothSolver solver;
    std::vector<double> rhs; // 3n
    Eigen::SparseMatrix<double, Eigen::RowMajor> full;
};

// The system of a side x side sheet.
BenchSystem& benchSystem(int side);

// Runs the benchmark's loops on `threads` OpenMP threads, ours and Eigen's alike.
void useThreads(int threads);

// Runs a benchmark on the sheets of 10k, 40k and 160k vertices at 1, 2, 4 and 8 threads, in wall time.
void sheetsAndThreads(benchmark::internal::Benchmark* benchmark);
