// The plug-in's OpenMP thread count.
#include "plugin/ThreadCount.h"

#include <omp.h>

namespace weftrix {
namespace {

int appliedThreadCount = 0;

} // namespace

int numThreads() {
    return appliedThreadCount;
}

void applyMaximumThreadCount() {
    appliedThreadCount = omp_get_max_threads();
    omp_set_num_threads(appliedThreadCount);
}

} // namespace weftrix
