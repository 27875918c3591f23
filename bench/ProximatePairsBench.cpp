#include <benchmark/benchmark.h>

#include "plugin/FindProximatePairs.h"

#include <vector>

// The proximity search of the vertex-pair command on two sheets of n x n vertices, 1 cm apart, that meet
// along one side (the seam a garment's panels are sewn at) and lie 0.2 cm above each other elsewhere:
// at 1e-6 only the seam pairs, at 0.3 cm every vertex of one sheet with its twin below it.
namespace {

struct TwoSheets {
    std::vector<double> points;
    std::vector<int> triangles;
    std::vector<int> candidates;
    std::vector<int> groups;
};

TwoSheets twoSheets(int n) {
    TwoSheets sheets;
    for (int sheet = 0; sheet < 2; ++sheet) {
        const int first = sheet * n * n;
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                // The second sheet's last column lies on the first sheet's last column.
                const double height = sheet == 1 && i < n - 1 ? 0.2 : 0.0;
                sheets.points.insert(sheets.points.end(),
                                     {static_cast<double>(i), static_cast<double>(j), height});
                sheets.groups.push_back(sheet);
            }
        }
        for (int j = 0; j + 1 < n; ++j) {
            for (int i = 0; i + 1 < n; ++i) {
                const int v = first + j * n + i;
                sheets.triangles.insert(sheets.triangles.end(), {v, v + 1, v + n + 1, v, v + n + 1, v + n});
            }
        }
    }
    sheets.candidates.assign(sheets.groups.size(), 1);
    return sheets;
}

void BM_FindProximatePairs(benchmark::State& state) {
    const TwoSheets sheets = twoSheets(static_cast<int>(state.range(0)));
    const double distance = state.range(1) == 0 ? 1e-6 : 0.3;
    std::vector<int> pairs;
    for (auto _ : state) {
        FindProximatePairs(pairs, distance, sheets.points, sheets.triangles, sheets.candidates, sheets.groups,
                           true);
        benchmark::DoNotOptimize(pairs.data());
    }
    state.counters["vertices"] = static_cast<double>(sheets.groups.size());
    state.counters["pairs"] = static_cast<double>(pairs.size() / 2);
}

} // namespace

// 2 x 317 x 317 is about 200k vertices.
BENCHMARK(BM_FindProximatePairs)
    ->Args({100, 0})
    ->Args({317, 0})
    ->Args({317, 1})
    ->Unit(benchmark::kMillisecond);
