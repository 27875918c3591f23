// The air, pressure, spring, attach-spring and goal terms on a crumpled sheet of 400 x 400 = 160k vertices:
// time per call and per record (a vertex for the air and the goals, a triangle for the pressure). The
// parallel terms run at 1, 2, 4 and 8 threads; the pair terms run on the calling thread by design, and
// their time includes freeing the block entries that the previous call appended.
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <omp.h>

#include "bench/CrumpledSheet.h"
#include "solver/ClothSolver.h"

namespace {

constexpr int kSide = 400;

// Per vertex: a spring to the vertex two columns on and an attach spring to a triangle two rows on; one
// goal record per attraction method over the whole sheet; drag, pressure, moving cloth and wind.
ClothSolver& sheetWithInputs() {
    static ClothSolver& solver = []() -> ClothSolver& {
        ClothSolver& sheet = crumpledSheet(kSide);
        sheet.materials.airDrag.assign(sheet.triangleCount, 1.0);
        sheet.materials.pressure.assign(sheet.triangleCount, 1.0);
        std::mt19937 random(2);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        for (double& velocity : sheet.velocityBuffers[sheet.currentBuffer]) {
            velocity = unit(random);
        }
        std::vector<double> wind(static_cast<std::size_t>(sheet.dofCount));
        for (double& value : wind) {
            value = unit(random);
        }
        sheet.setVelocityField(wind);
        sheet.computeFaceNormals();

        std::vector<SpringInput> springs;
        std::vector<AttachSpringInput> attachSprings;
        for (int v = 0; v < sheet.vertexCount; ++v) {
            if (v % kSide < kSide - 2) {
                SpringInput spring;
                spring.active = true;
                spring.vertex1 = v;
                spring.vertex2 = v + 2;
                spring.stretchStiffness = spring.compressionStiffness = 10.0;
                spring.damping = 0.1;
                spring.restLength = 1.8 / (kSide - 1);
                springs.push_back(spring);
            }
            AttachSpringInput attach;
            attach.active = true;
            attach.vertex = v;
            const int t = (2 * v + 4 * kSide) % sheet.triangleCount;
            std::copy_n(&sheet.triangles[3 * t], 3, attach.triangle);
            attach.baryB = attach.baryC = 1.0 / 3.0;
            attach.stiffness = 10.0;
            attach.damping = 0.1;
            attachSprings.push_back(attach);
        }
        sheet.setSprings(springs);
        sheet.setAttachSprings(attachSprings);
        return sheet;
    }();
    return solver;
}

GoalInput wholeSheetGoal(const ClothSolver& sheet, std::int16_t method) {
    GoalInput goal;
    goal.active = true;
    goal.strength = method == 2 ? 0.5 : 100.0;
    goal.damping = 1.0;
    goal.attractionMethod = method;
    goal.enableForceLimit = true;
    goal.forceLimit = 50.0;
    goal.goalPositions = sheet.positionBuffers[sheet.previousBuffer];
    const std::vector<double> ones(static_cast<std::size_t>(sheet.vertexCount), 1.0);
    goal.strengthMap = goal.dampingMap = goal.forceLimitMap = ones;
    return goal;
}

// Runs `call` at the thread count of the first argument and reports the time per record. One call ahead of
// the timing grows the block entries to the size that every later step finds.
template <typename Call> void timeTerm(benchmark::State& state, int records, Call call) {
    const int previousThreads = omp_get_max_threads();
    omp_set_num_threads(static_cast<int>(state.range(0)));
    call();
    for (auto _ : state) {
        call();
        benchmark::ClobberMemory();
    }
    omp_set_num_threads(previousThreads);
    state.counters["records"] = records;
    state.counters["time/record"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * records,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void airDrag(benchmark::State& state) {
    ClothSolver& solver = sheetWithInputs();
    timeTerm(state, solver.vertexCount, [&] { solver.CalcAirDrag(); });
}

void pressure(benchmark::State& state) {
    ClothSolver& solver = sheetWithInputs();
    timeTerm(state, solver.triangleCount, [&] { solver.CalcPressureForce(); });
}

void goals(benchmark::State& state) {
    ClothSolver& solver = sheetWithInputs();
    solver.setGoals({wholeSheetGoal(solver, static_cast<std::int16_t>(state.range(1)))});
    timeTerm(state, solver.vertexCount, [&] { solver.CalcGoalForce(); });
}

void springs(benchmark::State& state) {
    ClothSolver& solver = sheetWithInputs();
    timeTerm(state, static_cast<int>(solver.springs.current.size()), [&] {
        solver.resetDynamicBlockEntries();
        solver.CalcSpring();
    });
}

void attachSprings(benchmark::State& state) {
    ClothSolver& solver = sheetWithInputs();
    timeTerm(state, static_cast<int>(solver.attachSprings.current.size()), [&] {
        solver.resetDynamicBlockEntries();
        solver.CalcAttachSpring();
    });
}

void threadCounts(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("threads")
        ->DenseRange(1, 2)
        ->Arg(4)
        ->Arg(8)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

void methodsAndThreadCounts(benchmark::internal::Benchmark* benchmark) {
    for (const int method : {0, 1, 2}) {
        for (const int threads : {1, 2, 4, 8}) {
            benchmark->Args({threads, method});
        }
    }
    benchmark->ArgNames({"threads", "method"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

void serial(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("threads")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(airDrag)->Name("CalcAirDrag")->Apply(threadCounts);
BENCHMARK(pressure)->Name("CalcPressureForce")->Apply(threadCounts);
BENCHMARK(goals)->Name("CalcGoalForce")->Apply(methodsAndThreadCounts);
BENCHMARK(springs)->Name("CalcSpring")->Apply(serial);
BENCHMARK(attachSprings)->Name("CalcAttachSpring")->Apply(serial);
