#include <benchmark/benchmark.h>

#include <algorithm>

#include <Eigen/IterativeLinearSolvers>

#include "bench/BenchSystems.h"

// One solve of the sheet systems from a zero start: our filtered conjugate gradient with the block-Jacobi
// preconditioner against Eigen's conjugate gradient with its diagonal preconditioner. The stopping rules
// differ (ours on r.Pr relative to b.Pb, Eigen's on |r| relative to |b|); a relative tolerance of 1e-12 on
// the squared norm against 1e-6 on the norm makes them comparable, and the time per iteration is the fair
// figure.

namespace {

constexpr double kOurTolerance = 1e-12;
constexpr double kEigenTolerance = 1e-6;
constexpr int kMaxIterations = 1000;

void reportIterations(benchmark::State& state, long iterations) {
    state.counters["iterations"] = static_cast<double>(iterations);
    state.counters["timePerIteration"] =
        benchmark::Counter(static_cast<double>(iterations),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

static void BM_ConjugateGradient(benchmark::State& state) {
    BenchSystem& system = benchSystem(static_cast<int>(state.range(0)));
    useThreads(static_cast<int>(state.range(1)));
    ClothSolver& solver = system.solver;
    int iterations = 0;
    for (auto _ : state) {
        std::fill(solver.fullSolution.data(), solver.fullSolution.data() + solver.fullSolution.size(), 0.0);
        std::copy(system.rhs.begin(), system.rhs.end(), solver.reducedRhs.data());
        iterations = solver.ConjugateGradient(kMaxIterations, kOurTolerance);
        benchmark::DoNotOptimize(solver.reducedSolution.data());
    }
    reportIterations(state, iterations);
}
BENCHMARK(BM_ConjugateGradient)->Apply(sheetsAndThreads);

static void BM_EigenConjugateGradient(benchmark::State& state) {
    const BenchSystem& system = benchSystem(static_cast<int>(state.range(0)));
    useThreads(static_cast<int>(state.range(1)));
    // Both triangles stored and declared, the set-up Eigen recommends for a multi-threaded product.
    Eigen::ConjugateGradient<Eigen::SparseMatrix<double, Eigen::RowMajor>, Eigen::Lower | Eigen::Upper,
                             Eigen::DiagonalPreconditioner<double>>
        cg;
    cg.setTolerance(kEigenTolerance);
    cg.setMaxIterations(kMaxIterations);
    cg.compute(system.full);
    const Eigen::VectorXd b = Eigen::Map<const Eigen::VectorXd>(system.rhs.data(), system.rhs.size());
    Eigen::VectorXd x(b.size());
    for (auto _ : state) {
        x = cg.solve(b);
        benchmark::DoNotOptimize(x.data());
    }
    reportIterations(state, cg.iterations());
}
BENCHMARK(BM_EigenConjugateGradient)->Apply(sheetsAndThreads);
