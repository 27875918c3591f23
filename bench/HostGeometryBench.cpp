// The host's mesh queries that the plug-in's binding nodes lean on: closest points on a triangle mesh, and
// building a mesh with its edge numbering.
#include "WaveGrid.h"

#include <maya/MFnMesh.h>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void closestPoint(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const MObject data = waveGrid(n);
    const MFnMesh mesh(data);
    double offset = 0.0;
    for (auto _ : state) {
        MPoint closest;
        int polygon = -1;
        offset = std::fmod(offset + 0.37, static_cast<double>(n));
        mesh.getClosestPoint(MPoint(offset, 0.5 * offset, 1.0), closest, MSpace::kObject, &polygon);
        benchmark::DoNotOptimize(polygon);
    }
    state.counters["triangles"] = 2.0 * n * n;
}
BENCHMARK(closestPoint)->Arg(32)->Arg(128);

void createMesh(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(waveGrid(n));
    }
    state.counters["triangles"] = 2.0 * n * n;
}
BENCHMARK(createMesh)->Arg(128)->Arg(224)->Unit(benchmark::kMillisecond);

} // namespace
