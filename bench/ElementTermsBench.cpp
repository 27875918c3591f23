// The two element terms of the assembly on flat sheets of 10k, 40k and 160k vertices, at 1, 2, 4 and 8
// threads: time per call and per vertex.
#include <map>
#include <memory>
#include <random>

#include <benchmark/benchmark.h>
#include <omp.h>

#include "app/SheetMesh.h"
#include "solver/ClothSolver.h"

namespace {

// A set-up sheet of side x side vertices with one material, slightly crumpled so that every direction
// and hinge carries a force. Built once per size and kept for all thread counts.
ClothSolver& crumpledSheet(int side) {
    static std::map<int, std::unique_ptr<ClothSolver>> sheets;
    std::unique_ptr<ClothSolver>& sheet = sheets[side];
    if (sheet) {
        return *sheet;
    }
    sheet = std::make_unique<ClothSolver>();
    SheetSpec spec;
    spec.columns = side;
    spec.rows = side;
    MeshGeometry merged;
    merged.append(makeSheetMesh(spec), 0);
    sheet->setupMesh(merged);
    sheet->setTimeStep(1.0 / 96.0);
    MaterialArrays& materials = sheet->materials;
    materials.stretch.assign(sheet->triangleCount, 100.0);
    materials.compression.assign(sheet->triangleCount, 10.0);
    materials.overrideCompression.assign(sheet->triangleCount, 1);
    materials.stretchDamp.assign(sheet->triangleCount, 0.1);
    materials.shear.assign(sheet->triangleCount, 0.5);
    materials.rubber.assign(sheet->triangleCount, 1.0);
    materials.bend.assign(sheet->bendCount, 0.01);
    materials.bendDamp.assign(sheet->bendCount, 0.01);
    materials.bendYield.assign(sheet->bendCount, 0.5);
    materials.bendPlasticity.assign(sheet->bendCount, 0.5);
    std::mt19937 random(1);
    std::uniform_real_distribution<double> offset(-0.2 / side, 0.2 / side);
    for (double& coordinate : sheet->positionBuffers[sheet->currentBuffer]) {
        coordinate += offset(random);
    }
    return *sheet;
}

template <void (ClothSolver::*Term)()> void elementTerm(benchmark::State& state) {
    ClothSolver& solver = crumpledSheet(static_cast<int>(state.range(0)));
    const int previousThreads = omp_get_max_threads();
    omp_set_num_threads(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        (solver.*Term)();
        benchmark::DoNotOptimize(solver.force.data());
    }
    omp_set_num_threads(previousThreads);
    state.counters["vertices"] = solver.vertexCount;
    state.counters["time/vertex"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * solver.vertexCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void sizesAndThreads(benchmark::internal::Benchmark* benchmark) {
    for (const int side : {100, 200, 400}) {
        for (const int threads : {1, 2, 4, 8}) {
            benchmark->Args({side, threads});
        }
    }
    benchmark->ArgNames({"side", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(elementTerm<&ClothSolver::CalcStretch>)->Name("CalcStretch")->Apply(sizesAndThreads);
BENCHMARK(elementTerm<&ClothSolver::CalcBend>)->Name("CalcBend")->Apply(sizesAndThreads);
