/*
 * Builds the linear system of a square sheet on first request and keeps it for the rest of the
 * process, so benchmarks of the same size work on the same data. The solver assembles its block
 * matrix, which is then copied with its mirrored half into Eigen's form, so both sides solve the
 * same equations for the same right-hand side. Callers get a reference to the shared system, and
 * whatever they write into its solver is seen by the next user.
 */
#include "bench/BenchSystems.h"

#include <map>
#include <memory>
#include <random>
#include <stdexcept>

#include <Eigen/Core>
#include <omp.h>

#include "app/SheetSystem.h"

namespace {

// Stiffness over mass like a cloth at a small time step, so that the solve takes a realistic number of
// iterations.
constexpr double kStiffness = 500.0;

void fillEigenMatrix(BenchSystem& system) {
    const ClothSolver& solver = system.solver;
    const int n = solver.freeVertexCount;
    std::vector<Eigen::Triplet<double>> triplets;
    // Each off-diagonal block is entered twice and the n diagonal blocks once: 3 rows holding 5
    // blocks give 2 * 5 - 3 = 7 blocks, or 63 triplets.
    triplets.reserve(9 * (2 * static_cast<std::size_t>(solver.bsrRowIndex[static_cast<std::size_t>(n)]) - n));
    for (int i = 0; i < n; ++i) {
        for (int k = solver.bsrRowIndex[static_cast<std::size_t>(i)];
             k < solver.bsrRowIndex[static_cast<std::size_t>(i) + 1]; ++k) {
            const int j = solver.bsrColumns[static_cast<std::size_t>(k)];
            const double* block = &solver.bsrValues[9 * static_cast<std::size_t>(k)];
            for (int a = 0; a < 3; ++a) {
                for (int b = 0; b < 3; ++b) {
                    triplets.emplace_back(3 * i + a, 3 * j + b, block[3 * a + b]);
                    // The mirrored entry swaps row and column. Diagonal blocks are left out
                    // because setFromTriplets adds up duplicates and would double them.
                    if (j != i) {
                        triplets.emplace_back(3 * j + b, 3 * i + a, block[3 * a + b]);
                    }
                }
            }
        }
    }
    system.full.resize(3 * n, 3 * n);
    system.full.setFromTriplets(triplets.begin(), triplets.end());
    system.full.makeCompressed();
}

std::unique_ptr<BenchSystem> makeBenchSystem(int side) {
    auto system = std::make_unique<BenchSystem>();
    SheetSpec spec;
    spec.columns = spec.rows = side;
    if (!makeSheetSystem(system->solver, spec, kStiffness) || !system->solver.BuildSystemMatrix()) {
        throw std::runtime_error("the benchmark sheet could not be set up");
    }
    system->solver.SetUpPreconditioner();

    const auto size = 3 * static_cast<std::size_t>(system->solver.freeVertexCount);
    // Seeding with the side gives a size the same right-hand side in each run, which keeps
    // iteration counts comparable.
    std::mt19937_64 generator(side);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    system->rhs.resize(size);
    for (double& b : system->rhs) {
        b = value(generator);
    }
    fillEigenMatrix(*system);
    return system;
}

} // namespace

BenchSystem& benchSystem(int side) {
    static std::map<int, std::unique_ptr<BenchSystem>> systems;
    // A new side gets a null entry here. If building throws, the entry stays null and the next
    // call tries again.
    auto& system = systems[side];
    if (!system) {
        system = makeBenchSystem(side);
    }
    return *system;
}

void useThreads(int threads) {
    omp_set_num_threads(threads);
    Eigen::setNbThreads(threads);
}

// Gives 3 * 4 = 12 runs. Benchmarks read the side from range(0) and the threads from range(1), so
// the order of the lists matters.
void sheetsAndThreads(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgsProduct({{100, 200, 400}, {1, 2, 4, 8}})
        ->ArgNames({"side", "threads"})
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}
