// Stands in for libgomp's GOMP_parallel, the call GCC emits for every parallel region, and counts the
// regions that ask for a team of more than one thread.
#include "tests/solver/ForkCounter.h"

#include <atomic>

#include <dlfcn.h>

namespace {

std::atomic<long> forks{0};

using RegionEntry = void (*)(void (*)(void*), void*, unsigned, unsigned);

RegionEntry runtimeEntry() {
    static const auto entry = reinterpret_cast<RegionEntry>(dlsym(RTLD_NEXT, "GOMP_parallel"));
    return entry;
}

} // namespace

long forkCount() {
    return forks.load();
}

// A team size of 1 is a region the program asked to run on the calling thread (an if clause that failed or
// num_threads(1)); 0 asks for the runtime's thread count.
extern "C" void GOMP_parallel(void (*body)(void*), void* data, unsigned threads, unsigned flags) {
    if (threads != 1) {
        forks.fetch_add(1);
    }
    runtimeEntry()(body, data, threads, flags);
}
