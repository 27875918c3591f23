/*
 * Measures two costs of ClothSolver on square sheets: setupMesh on a new solver, and a full round
 * of map setters followed by setMaterials on a solver that is already set up. Both benchmarks
 * build their mesh through mergedSheet before the timed loop, so mesh generation stays out of the
 * figures. The second calls setupMesh once, also untimed, and sizes its map from the same mesh.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "app/SheetMesh.h"
#include "solver/ClothSolver.h"

namespace {

MeshGeometry mergedSheet(int side) {
    SheetSpec spec;
    spec.columns = spec.rows = side;
    MeshGeometry merged;
    merged.append(makeSheetMesh(spec), 0);
    return merged;
}

} // namespace

// Set-up of a square sheet of side x side vertices on a fresh solver, as every rebuild of a simulation does.
static void BM_SetupMesh(benchmark::State& state) {
    const MeshGeometry mesh = mergedSheet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Declared inside the loop so that no iteration reuses an earlier solver; its construction
        // and destruction are therefore timed along with setupMesh.
        ClothSolver solver;
        benchmark::DoNotOptimize(solver.setupMesh(mesh));
    }
    state.counters["vertices"] = mesh.vertexCount();
    // The flag multiplies the count by the iterations and divides by the measured time: 40,000
    // vertices over 10 iterations in 2 s give 200,000 per second.
    state.counters["vertices/s"] =
        benchmark::Counter(mesh.vertexCount(), benchmark::Counter::kIsIterationInvariantRate);
}
// Each side doubles the one before, so the vertex count quadruples, from 2,500 up to 160,000.
BENCHMARK(BM_SetupMesh)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

// The maps and the materials that the solver node sends at every evaluation.
static void BM_MapsAndMaterials(benchmark::State& state) {
    const MeshGeometry mesh = mergedSheet(static_cast<int>(state.range(0)));
    ClothSolver solver;
    solver.setupMesh(mesh);
    const std::vector<double> ones(static_cast<std::size_t>(mesh.vertexCount()), 1.0);
    MaterialInput material;
    material.density = 0.1;
    for (auto _ : state) {
        // The braced list deduces a single element type, so a setter added here must have the same
        // signature as the others.
        for (const auto setter : {&ClothSolver::setDensityMap,
                                  &ClothSolver::setStretchMap,
                                  &ClothSolver::setShearMap,
                                  &ClothSolver::setStretchDampMap,
                                  &ClothSolver::setRubberMap,
                                  &ClothSolver::setBendMap,
                                  &ClothSolver::setBendDampMap,
                                  &ClothSolver::setPlasticityMap,
                                  &ClothSolver::setWrinkleMap,
                                  &ClothSolver::setSelfCollisionMap,
                                  &ClothSolver::setSolidCollisionMap,
                                  &ClothSolver::setSolutionMap,
                                  &ClothSolver::setAirDragMap,
                                  &ClothSolver::setFieldMap,
                                  &ClothSolver::setFrictionMap,
                                  &ClothSolver::setSoftConstraintMap,
                                  &ClothSolver::setProximityCriterionMap,
                                  &ClothSolver::setViscousDampMap,
                                  &ClothSolver::setLengthScaleMap,
                                  &ClothSolver::setThicknessMap,
                                  &ClothSolver::setPressureMap,
                                  &ClothSolver::setGravityMap,
                                  &ClothSolver::setCompressionMap}) {
            (solver.*setter)(ones);
        }
        benchmark::DoNotOptimize(solver.setMaterials({material}));
    }
    state.counters["vertices"] = mesh.vertexCount();
}
BENCHMARK(BM_MapsAndMaterials)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
