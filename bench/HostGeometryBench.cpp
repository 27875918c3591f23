// The host's mesh queries that the plug-in's binding nodes lean on: closest points on a triangle mesh, and
// building a mesh with its edge numbering.
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A wavy n x n grid of quads split into triangles.
MObject waveGrid(int n) {
    MPointArray points;
    for (int y = 0; y <= n; ++y) {
        for (int x = 0; x <= n; ++x) {
            points.append(MPoint(x, y, 0.3 * std::sin(0.7 * x) * std::cos(0.5 * y)));
        }
    }
    MIntArray counts;
    MIntArray connects;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const int a = y * (n + 1) + x;
            for (const int corner : {a, a + 1, a + n + 2, a, a + n + 2, a + n + 1}) {
                connects.append(corner);
            }
            counts.append(3);
            counts.append(3);
        }
    }
    MFnMeshData dataFn;
    const MObject data = dataFn.create();
    MFnMesh().create(static_cast<int>(points.length()), static_cast<int>(counts.length()), points, counts,
                     connects, data);
    return data;
}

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
BENCHMARK(createMesh)->Arg(128)->Unit(benchmark::kMillisecond);

} // namespace
