/*
 * Checks which poll of which MComputation sees an interrupt request, whether scheduled ahead or
 * raised in a signal handler. A test places a request with the host, runs computations that poll
 * for it, and then takes the notice that tells whether one fired. Request and notice are held by
 * the host and not by the computations, so what one test leaves behind could reach the next.
 */
#include <maya/MComputation.h>

#include <wfhost/HostControl.h>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

// Runs `count` computations of `polls` polls each; the (computation, poll) pairs, from 1, that saw a request.
std::vector<std::pair<int, int>> interruptedPolls(int count, int polls) {
    std::vector<std::pair<int, int>> seen;
    for (int c = 1; c <= count; ++c) {
        MComputation computation;
        computation.beginComputation(false, true, true);
        for (int p = 1; p <= polls; ++p) {
            if (computation.isInterruptRequested()) {
                seen.emplace_back(c, p);
                // A computation stops at its first hit and so adds at most one pair. It is still
                // ended below, so that the next one counts as a new computation.
                break;
            }
        }
        computation.endComputation();
    }
    return seen;
}

class InterruptScheduleTest : public ::testing::Test {
protected:
    // Drops a notice that an earlier test may have left, which would otherwise pass for this
    // test's own.
    void SetUp() override { wfhost::takeInterruptNotice(); }
};

TEST_F(InterruptScheduleTest, AScheduledRequestFiresAtItsPollOfItsComputationOnly) {
    struct Case {
        int computation;
        int poll;
    };
    for (const Case& c : {Case{1, 1}, Case{1, 4}, Case{3, 2}, Case{2, 5}}) {
        wfhost::requestInterruptAt(c.computation, c.poll);
        // Four computations of five polls run past every scheduled point but the last poll of {2,
        // 5}, so a request that fired twice would show as a second pair.
        const auto seen = interruptedPolls(4, 5);
        ASSERT_EQ(seen.size(), 1u) << c.computation << "," << c.poll;
        EXPECT_EQ(seen[0], std::make_pair(c.computation, c.poll));
        EXPECT_TRUE(wfhost::takeInterruptNotice());
        EXPECT_FALSE(wfhost::takeInterruptNotice()) << "the notice is taken once";
    }
}

TEST_F(InterruptScheduleTest, AScheduleBeyondAComputationsPollsLapsesWithIt) {
    // Poll 9 is not carried over as poll 4 of the second computation; the schedule ends with the
    // first.
    wfhost::requestInterruptAt(1, 9);
    EXPECT_TRUE(interruptedPolls(3, 5).empty());
    EXPECT_FALSE(wfhost::takeInterruptNotice());
}

TEST_F(InterruptScheduleTest, NestedComputationsCountAsTheOutermostOne) {
    wfhost::requestInterruptAt(2, 1);
    MComputation outer;
    outer.beginComputation();
    MComputation inner;
    inner.beginComputation();
    EXPECT_FALSE(inner.isInterruptRequested());
    inner.endComputation();
    outer.endComputation();
    // The nested pair above counted as computation 1, so this single computation is number 2, the
    // scheduled one. The pair is {1, 1} because the helper counts from 1 again.
    EXPECT_EQ(interruptedPolls(1, 1), (std::vector<std::pair<int, int>>{{1, 1}}));
}

TEST_F(InterruptScheduleTest, ARequestFromASignalHandlerReachesTheNextPoll) {
    std::signal(SIGUSR1, [](int) { wfhost::requestInterruptFromSignal(); });
    // raise returns after the handler has run, so the default handler can be put back at once.
    std::raise(SIGUSR1);
    std::signal(SIGUSR1, SIG_DFL);
    EXPECT_EQ(interruptedPolls(2, 3), (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_TRUE(wfhost::takeInterruptNotice());
}

TEST_F(InterruptScheduleTest, AnUninterruptibleComputationNeverSeesTheRequest) {
    wfhost::requestInterruptAt(1, 1);
    MComputation steady;
    // The second argument makes the computation uninterruptible, so it ignores a request set for
    // exactly this poll.
    steady.beginComputation(false, false);
    EXPECT_FALSE(steady.isInterruptRequested());
    steady.endComputation();
    EXPECT_FALSE(wfhost::takeInterruptNotice());
}

} // namespace
