/*
 * Drives runCorrectionPasses and runFailSafe with scripted collision counts in place of real
 * collision work. ScriptedPasses supplies the callbacks and records which passes ran, when the
 * late response came and how often the interrupt was polled. The tests compare that record with
 * the returned outcome to pin down when the loops stop.
 */
#include "solver/CorrectionPasses.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

// Collision counts of successive passes; past the end of the list every pass finds the last count.
struct ScriptedPasses {
    // The list needs at least one count, since run() falls back on the last one.
    explicit ScriptedPasses(std::vector<int> scripted) : counts(std::move(scripted)) {}

    std::vector<int> counts;
    std::vector<int> passesRun;
    // Stays -1 if the late response never runs; otherwise it holds the number of passes done
    // before it, which is also the index of the next pass.
    int lateResponseAtPass = -1;
    int polls = 0;
    // Polls are counted from 1, so -1 never matches and the passes run without an interrupt.
    int interruptAtPoll = -1;

    CorrectionPassOutcome run() {
        return runCorrectionPasses(
            [this](int pass) {
                passesRun.push_back(pass);
                // With {3, 2, 1, 0}, pass 1 finds 2 and pass 6 would find 0.
                return counts[std::min<std::size_t>(pass, counts.size() - 1)];
            },
            [this] { lateResponseAtPass = static_cast<int>(passesRun.size()); },
            [this] { return ++polls == interruptAtPoll; });
    }
};

} // namespace

TEST(CorrectionPassesTest, FirstCleanPassEndsThePassesWithoutLateResponse) {
    ScriptedPasses passes({0});
    const CorrectionPassOutcome outcome = passes.run();
    EXPECT_EQ(outcome.passCount, 1);
    EXPECT_FALSE(outcome.unresolved);
    EXPECT_EQ(passes.lateResponseAtPass, -1);
    EXPECT_EQ(passes.polls, 0);
}

TEST(CorrectionPassesTest, EarlyPassesPollAfterEveryPassThatFoundCollisions) {
    ScriptedPasses passes({3, 2, 1, 0});
    const CorrectionPassOutcome outcome = passes.run();
    EXPECT_EQ(outcome.passCount, 4);
    EXPECT_EQ(passes.polls, 3);
    EXPECT_FALSE(outcome.unresolved);
}

TEST(CorrectionPassesTest, StalledCountsRunUpToPass41ThenAreUnresolved) {
    ScriptedPasses passes({7});
    const CorrectionPassOutcome outcome = passes.run();
    // Passes count from 0: pass 41 is the 42nd, and it alone goes without a poll, which leaves 41.
    EXPECT_EQ(passes.lateResponseAtPass, 20) << "late response before pass 20 runs";
    EXPECT_EQ(passes.passesRun.back(), 41);
    EXPECT_EQ(outcome.passCount, 42);
    EXPECT_TRUE(outcome.unresolved);
    EXPECT_EQ(passes.polls, 41) << "no poll after the pass that ends them unresolved";
}

TEST(CorrectionPassesTest, LatePassesGoOnWhileCountsFall) {
    // Passes 0 to 40 stall at 50, and pass 41, the last one for stalled counts, finds 49. The fall
    // continues to 1 at pass 89 and 0 at pass 90, so 91 passes run.
    std::vector<int> counts(41, 50);
    for (int c = 49; c >= 1; --c) {
        counts.push_back(c);
    }
    counts.push_back(0);
    ScriptedPasses passes(counts);
    const CorrectionPassOutcome outcome = passes.run();
    EXPECT_FALSE(outcome.unresolved);
    EXPECT_EQ(outcome.passCount, static_cast<int>(counts.size()));
    EXPECT_EQ(passes.polls, outcome.passCount) << "a late clean pass is polled too";
}

TEST(CorrectionPassesTest, InterruptStopsThePasses) {
    ScriptedPasses passes({5, 5, 5, 0});
    // The second poll follows pass 1, so two passes have run.
    passes.interruptAtPoll = 2;
    const CorrectionPassOutcome outcome = passes.run();
    EXPECT_TRUE(outcome.interrupted);
    EXPECT_EQ(outcome.passCount, 2);
}

TEST(CorrectionPassesTest, FailSafeRunsUntilAZeroOrFortyIterations) {
    struct Case {
        std::vector<int> results;
        int interruptAtPoll;
        int expectedCalls;
        bool expectedCompleted;
    };
    // Completion means that no interrupt came, not that zero was reached: the third case still
    // finds 1 at its 40th call and counts as completed.
    const Case cases[] = {
        {{0}, -1, 1, true},
        {{3, 2, 0}, -1, 3, true},
        {{1}, -1, 40, true},
        {{1}, 5, 5, false},
    };
    for (const Case& c : cases) {
        int calls = 0;
        int polls = 0;
        const bool completed = runFailSafe(
            [&](int iteration) {
                EXPECT_EQ(iteration, calls);
                ++calls;
                return c.results[std::min<std::size_t>(iteration, c.results.size() - 1)];
            },
            [&] { return ++polls == c.interruptAtPoll; });
        EXPECT_EQ(calls, c.expectedCalls);
        EXPECT_EQ(completed, c.expectedCompleted);
    }
}
