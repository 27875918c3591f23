// The plug-in's OpenMP thread count.
#include "plugin/ThreadCount.h"

#include <omp.h>

#include <algorithm>

namespace weftrix {
namespace {

int appliedThreadCount = 0;
// Read again at load; set here too so that a count applied before a load never hands the runtime 0.
int maximumAtLoad = omp_get_max_threads();

} // namespace

int numThreads() {
    return appliedThreadCount;
}

void applyMaximumThreadCount() {
    maximumAtLoad = omp_get_max_threads();
    appliedThreadCount = maximumAtLoad;
    omp_set_num_threads(appliedThreadCount);
}

int applyThreadCount(int requested) {
    appliedThreadCount = std::clamp(requested, 0, 4 * omp_get_num_procs());
    omp_set_num_threads(appliedThreadCount > 0 ? appliedThreadCount : maximumAtLoad);
    return appliedThreadCount;
}

} // namespace weftrix
