#include <benchmark/benchmark.h>

#include "nodes/cloth/StateFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

// One cloth state written and read back through the state files (atomic write with fsync; exact-size read
// after listing the folder for the interval's files), beside a plain write + fsync and a plain read of the
// same bytes, in a folder that also holds 0 or 5,000 other frames' files. Vertices: 10k and 160k (15.4 MB).
namespace {

class BenchFolder {
public:
    explicit BenchFolder(long otherFrames) {
        std::string pattern = (std::filesystem::temp_directory_path() / "weftrix-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        for (long frame = 0; frame < otherFrames; ++frame) {
            std::ofstream(path_ / ("shirt." + std::to_string(1000 + frame)));
        }
    }
    ~BenchFolder() { std::filesystem::remove_all(path_); }
    std::string base() const { return (path_ / "shirt").string(); }
    std::string file(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

StateVector stateOf(long vertices) {
    return StateVector(static_cast<std::size_t>(12 * vertices), 0.5);
}

void plainWrite(const std::string& file, const StateVector& state) {
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const auto bytes = state.size() * sizeof(double);
    if (descriptor < 0 || ::write(descriptor, state.data(), bytes) != static_cast<ssize_t>(bytes) ||
        ::fsync(descriptor) != 0 || ::close(descriptor) != 0) {
        std::abort();
    }
}

void plainRead(const std::string& file, StateVector& state) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const auto bytes = state.size() * sizeof(double);
    if (descriptor < 0 || ::read(descriptor, state.data(), bytes) != static_cast<ssize_t>(bytes)) {
        std::abort();
    }
    ::close(descriptor);
}

void setCounters(benchmark::State& state, long vertices) {
    state.SetBytesProcessed(state.iterations() * 96 * vertices);
}

void BM_StateFileWrite(benchmark::State& state) {
    const BenchFolder folder(state.range(1));
    const StateSequence sequence{stateOf(state.range(0))};
    for (auto _ : state) {
        if (!writeStateFiles(sequence, folder.base(), 0, 1, 1).empty()) {
            state.SkipWithError("write failed");
        }
    }
    setCounters(state, state.range(0));
}

void BM_PlainWriteFsync(benchmark::State& state) {
    const BenchFolder folder(state.range(1));
    const StateVector bytes = stateOf(state.range(0));
    for (auto _ : state) {
        plainWrite(folder.file("shirt.0001"), bytes);
    }
    setCounters(state, state.range(0));
}

// The previous frame's file is there, as in a replay: the reader lists the folder for its sub-frame files.
void BM_StateFileRead(benchmark::State& state) {
    const BenchFolder folder(state.range(1));
    const StateVector bytes = stateOf(state.range(0));
    plainWrite(folder.file("shirt.0001"), bytes);
    plainWrite(folder.file("shirt.0002"), bytes);
    // A replay reads a cache written earlier, frame after frame into the states it already holds; the folder
    // listing is kept only once the folder has been quiet for two seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    StateSequence sequence;
    readStateFiles(static_cast<int>(state.range(0)), sequence, folder.base(), 0, 2);
    for (auto _ : state) {
        if (!readStateFiles(static_cast<int>(state.range(0)), sequence, folder.base(), 0, 2) ||
            sequence.size() != 2) {
            state.SkipWithError("read failed");
        }
        benchmark::DoNotOptimize(sequence.back().data());
    }
    setCounters(state, 2 * state.range(0));
}

void BM_PlainRead(benchmark::State& state) {
    const BenchFolder folder(state.range(1));
    StateVector bytes = stateOf(state.range(0));
    plainWrite(folder.file("shirt.0001"), bytes);
    plainWrite(folder.file("shirt.0002"), bytes);
    StateVector other = bytes;
    for (auto _ : state) {
        plainRead(folder.file("shirt.0001"), bytes);
        plainRead(folder.file("shirt.0002"), other);
        benchmark::DoNotOptimize(other.data());
    }
    setCounters(state, 2 * state.range(0));
}

void sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"vertices", "otherFiles"});
    for (const long vertices : {10'000L, 160'000L}) {
        for (const long others : {0L, 5'000L}) {
            benchmark->Args({vertices, others});
        }
    }
    benchmark->UseRealTime()->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_StateFileWrite)->Apply(sizes);
BENCHMARK(BM_PlainWriteFsync)->Apply(sizes);
BENCHMARK(BM_StateFileRead)->Apply(sizes);
BENCHMARK(BM_PlainRead)->Apply(sizes);
