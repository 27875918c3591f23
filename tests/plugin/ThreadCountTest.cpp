// The plug-in's thread count: the maximum read at load, what a request applies, and what it is held to.
#include "plugin/ThreadCount.h"

#include "tests/plugin/ParallelTeam.h"

#include <gtest/gtest.h>

#include <omp.h>

namespace {

TEST(ThreadCountTest, ARequestIsAppliedHeldToFourThreadsPerProcessorAndZeroRestoresTheMaximumAtLoad) {
    // Must be read before any request is applied, because omp_get_max_threads reports the current
    // setting, not the one at load.
    const int maximum = omp_get_max_threads();
    weftrix::applyMaximumThreadCount();
    EXPECT_EQ(weftrix::numThreads(), maximum);

    const int ceiling = 4 * omp_get_num_procs();
    struct Case {
        int requested;
        int kept;
        int applied;
    };
    // On 8 processors the ceiling is 32, so 100000 is kept and applied as 32. Zero and negative
    // requests are kept as 0, yet OpenMP gets the maximum.
    const Case cases[] = {
        {4, 4, 4},
        {0, 0, maximum},
        {1, 1, 1},
        {-3, 0, maximum},
        {ceiling, ceiling, ceiling},
        {100000, ceiling, ceiling},
        {2, 2, 2},
        {-2147483647 - 1, 0, maximum},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        EXPECT_EQ(weftrix::applyThreadCount(c.requested), c.kept);
        EXPECT_EQ(weftrix::numThreads(), c.kept);
        EXPECT_EQ(omp_get_max_threads(), c.applied);
        EXPECT_LE(parallelTeamSize(), c.applied) << "later parallel loops run on the count applied";
    }
    // Puts the OpenMP setting back for tests that run later in this process.
    weftrix::applyThreadCount(0);
}

} // namespace
