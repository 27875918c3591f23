#include <benchmark/benchmark.h>

#include <Eigen/SparseCore>

#include "bench/BenchSystems.h"

// y = A x on the sheet systems: our symmetric product over the upper triangle against Eigen's row-major
// product over both triangles, at several thread counts. Bytes are what each kernel must stream at least:
// its matrix arrays (our off-diagonal blocks twice, once per triangle) and the two vectors.

static void BM_SymmetricBlockProduct(benchmark::State& state) {
    const BenchSystem& system = benchSystem(static_cast<int>(state.range(0)));
    useThreads(static_cast<int>(state.range(1)));
    const SymmetricBlockProduct& product = system.solver.systemProduct;
    const auto rows = static_cast<double>(product.rowCount());
    const auto offDiagonal = static_cast<double>(product.offDiagonalCount());
    std::vector<double> x(system.rhs), y(x.size());
    for (auto _ : state) {
        product.multiply(x.data(), y.data());
        benchmark::DoNotOptimize(y.data());
    }
    const double bytes = 72.0 * (rows + 2.0 * offDiagonal) + 12.0 * offDiagonal + 8.0 * rows + 48.0 * rows;
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["blocks"] = rows + offDiagonal;
}
BENCHMARK(BM_SymmetricBlockProduct)->Apply(sheetsAndThreads);

static void BM_EigenSparseProduct(benchmark::State& state) {
    const BenchSystem& system = benchSystem(static_cast<int>(state.range(0)));
    useThreads(static_cast<int>(state.range(1)));
    const Eigen::VectorXd x = Eigen::Map<const Eigen::VectorXd>(system.rhs.data(), system.rhs.size());
    Eigen::VectorXd y(x.size());
    for (auto _ : state) {
        y.noalias() = system.full * x;
        benchmark::DoNotOptimize(y.data());
    }
    const auto entries = static_cast<double>(system.full.nonZeros());
    const double bytes =
        12.0 * entries + 4.0 * static_cast<double>(x.size()) + 16.0 * static_cast<double>(x.size());
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_EigenSparseProduct)->Apply(sheetsAndThreads);
