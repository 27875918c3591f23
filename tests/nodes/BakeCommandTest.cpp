// The bake command: its refusals, the frames and files it writes, the velocities in them, interruptions,
// and failures that leave the old files as they were.
#include "BakeScene.h"
#include "FileSizeLimit.h"

#include "nodes/cloth/BakeVelocities.h"
#include "nodes/cloth/FrameFileNames.h"

#include <cmath>
#include <limits>

namespace {

// A state is four blocks of equal length: positions, previous positions, velocities and previous
// velocities, each with x, y and z per vertex. With 24 values a block has 6, so index 1 covers
// values 6 to 11.
std::vector<double> block(const std::vector<double>& state, int index) {
    const std::size_t size = state.size() / 4;
    return {state.begin() + index * size, state.begin() + (index + 1) * size};
}

// A size mismatch returns from this helper before the loop can index past the shorter vector. The
// calling test goes on, because a fatal assertion leaves only the function it is in.
void expectNearAll(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance,
                   const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t k = 0; k < actual.size(); ++k) {
        EXPECT_NEAR(actual[k], expected[k], tolerance) << what << " value " << k;
    }
}

// The same velocity at every vertex.
void expectVelocity(const std::vector<double>& velocities, const MVector& expected, const std::string& what) {
    std::vector<double> everywhere;
    // One full triple is added for every started group of three, so an input whose length is not a
    // multiple of 3 fails the size check: 4 values give an expectation of 6.
    for (std::size_t k = 0; k < velocities.size(); k += 3) {
        everywhere.insert(everywhere.end(), {expected.x, expected.y, expected.z});
    }
    expectNearAll(velocities, everywhere, 1e-9, what);
}

// The errors the commands displayed, without the script's own line on each failed command.
std::vector<std::string> commandErrors() {
    std::vector<std::string> texts;
    for (const wfhost::Message& message : wfhost::messages()) {
        // The filter goes by the ending alone, so a command error whose own text ended in "
        // failed" would be dropped too. Messages pile up until clearMessages, which matters to
        // tests that run several commands.
        if (message.kind == wfhost::Message::Kind::Error && !message.text.ends_with(" failed")) {
            texts.push_back(message.text);
        }
    }
    return texts;
}

// Four blocks of three doubles of 8 bytes make 96 bytes per corner, with no room for a header.
constexpr std::size_t kStateBytes = 96 * MovingMesh::kCorners;

// The samples run from newest to oldest, and the gaps between them in the same order. Every value
// falls by 1 per gap of 0.5, so both velocities are 1 / 0.5 = 2. The output starts at -1, a value
// not expected anywhere, so an unwritten entry would show.
TEST(BakeVelocitiesTest, BackwardDifferencesOfThreeSamples) {
    const std::vector<double> x0(6, 3.0), x1(6, 2.0), x2(6, 1.0), x3(6, 0.0);
    std::vector<double> out(24, -1.0);
    const std::span<double> all(out);
    ASSERT_TRUE(
        bakeVelocities(2, {0.5, 0.5, 0.5}, {x0, x1, x2, x3},
                       {all.subspan(0, 6), all.subspan(6, 6), all.subspan(12, 6), all.subspan(18, 6)}));
    EXPECT_EQ(block(out, 0), x0);
    EXPECT_EQ(block(out, 1), x1);
    EXPECT_EQ(block(out, 2), std::vector<double>(6, 2.0));
    EXPECT_EQ(block(out, 3), std::vector<double>(6, 2.0));
}

// A parabola with uneven gaps tells the three-sample formula from simpler ones. The samples at 5
// and 4.5 are 10 and 6.75, so a plain two-sample difference would give 3.25 / 0.5 = 6.5 where the
// true slope is 7.
TEST(BakeVelocitiesTest, UnequalGapsDifferentiateAParabolaExactly) {
    // x(t) = t^2 - 3t sampled at 5, 4.5, 3 and 2.75: the slope is 2t - 3.
    const auto x = [](double t) { return std::vector<double>(3, t * t - 3.0 * t); };
    const std::vector<double> x0 = x(5.0), x1 = x(4.5), x2 = x(3.0), x3 = x(2.75);
    std::vector<double> out(12);
    const std::span<double> all(out);
    ASSERT_TRUE(bakeVelocities(1, {0.5, 1.5, 0.25}, {x0, x1, x2, x3},
                               {all.subspan(0, 3), all.subspan(3, 3), all.subspan(6, 3), all.subspan(9, 3)}));
    for (int k = 0; k < 3; ++k) {
        // The slope at the newest time is 2 * 5 - 3 = 7, and at the second newest, 4.5, it is 6.
        // The second comes from samples 2 to 4, which is why four are passed in.
        EXPECT_NEAR(out[6 + k], 7.0, 1e-12);
        EXPECT_NEAR(out[9 + k], 6.0, 1e-12);
    }
}

// Every row breaks one precondition and keeps the others valid. Two vertices need 6 values per
// block, so the short history and the short output have 5.
TEST(BakeVelocitiesTest, RefusesWhatItCannotDifferentiate) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> full(6, 1.0), short_(5, 1.0);
    const struct {
        const char* what;
        int n;
        BakeGaps gaps;
        bool shortHistory;
        bool shortOut;
    } cases[] = {
        {"negative count", -1, {1, 1, 1}, false, false}, {"zero gap", 2, {1, 0, 1}, false, false},
        {"negative gap", 2, {1, 1, -1}, false, false},   {"gap not a number", 2, {nan, 1, 1}, false, false},
        {"infinite gap", 2, {1, inf, 1}, false, false},  {"history too short", 2, {1, 1, 1}, true, false},
        {"output too short", 2, {1, 1, 1}, false, true},
    };
    for (const auto& row : cases) {
        // The fill value lets the last check prove that a refusal comes before any write, even
        // when only the final block is too short.
        std::vector<double> out(24, -7.0);
        const std::span<double> all(out);
        const std::span<const double> oldest = row.shortHistory ? std::span<const double>(short_) : full;
        const std::size_t last = row.shortOut ? 5 : 6;
        EXPECT_FALSE(
            bakeVelocities(row.n, row.gaps, {full, full, full, oldest},
                           {all.subspan(0, 6), all.subspan(6, 6), all.subspan(12, 6), all.subspan(18, last)}))
            << row.what;
        EXPECT_EQ(out, std::vector<double>(24, -7.0)) << row.what << ": nothing written";
    }
}

using BakeCommandTest = BakeScene;

// The file is the frames' positions one after another and nothing else. Object space ignores the
// move of rig, so those values match exactly, while world space goes through a matrix and gets a
// small tolerance.
TEST_F(BakeCommandTest, OneFileHoldsTheFramesInObjectOrWorldSpace) {
    ASSERT_TRUE(run("setAttr rig.tx 10"));
    const std::string file = folder / "c.bake";
    ASSERT_TRUE(bake(file, "-s 1 -e 3"));
    EXPECT_EQ(readDoubles(file), joined({positionsAt(1), positionsAt(2), positionsAt(3)}));
    // The bake leaves the scene at the last frame it sampled and does not return to the frame it
    // started from.
    EXPECT_EQ(currentFrame(), 3.0);

    ASSERT_TRUE(bake(file, "-s 1 -e 3 -w"));
    std::vector<double> world = joined({positionsAt(1), positionsAt(2), positionsAt(3)});
    // rig is moved along x only, so the first value of each triple shifts by 10.
    for (std::size_t k = 0; k < world.size(); k += 3) {
        world[k] += 10.0;
    }
    expectNearAll(readDoubles(file), world, 1e-12, "world space");
    ASSERT_TRUE(run("wfBake -n rig -s 1 -e 3 -w -f \"" + file + "\""));
    expectNearAll(readDoubles(file), world, 1e-12, "named by the transform above the mesh");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"c.bake"});
}

TEST_F(BakeCommandTest, TheFramesOfOneFile) {
    // A missing or unreadable start or end counts as 0, a repeated flag takes its last value, and
    // an unknown flag is skipped together with its value. With "-x 5 -e 2" the start stays 0,
    // which gives frames 0, 1 and 2.
    const struct {
        const char* arguments;
        std::vector<double> frames;
    } cases[] = {
        {"-s 1 -e 10 -b 3", {1, 4, 7, 10}},
        {"-s 1 -e 3 -b 2", {1, 3}},
        {"-s 3 -e 1", {}},
        {"", {0}},
        {"-s abc -e inf", {0}},
        {"-s 2 -e 5 -s 4", {4, 5}},
        {"-x 5 -e 2", {0, 1, 2}},
    };
    for (const auto& row : cases) {
        // Every row writes to the same name. The row "-s 3 -e 1" has no frames but succeeds, and
        // its empty result shows that frames 1 and 3 of the row before were replaced.
        const std::string file = folder / "c.bake";
        ASSERT_TRUE(bake(file, row.arguments)) << row.arguments;
        std::vector<double> expected;
        for (const double frame : row.frames) {
            expected = joined({expected, positionsAt(frame)});
        }
        EXPECT_EQ(readDoubles(file), expected) << row.arguments;
    }
}

TEST_F(BakeCommandTest, RefusalsWriteNothing) {
    const std::string file = folder / "c";
    // Rows built on this prefix already have a valid node and file, so the argument added to it is
    // the one cause of the refusal.
    const std::string named = "-n moverShape -f " + file + " ";
    ASSERT_TRUE(run("createNode nurbsCurve -n curveShape"));
    const struct {
        std::string arguments;
        const char* error;
    } cases[] = {
        {"-f " + file, "specify a node"},
        {"-n moverShape", "specify a file name"},
        {named + "-sf 2", "sub-frame is supported for per-frame output(-p) with by-frame set to 1 (-b 1)"},
        {named + "-p -b 2 -sf 2",
         "sub-frame is supported for per-frame output(-p) with by-frame set to 1 (-b 1)"},
        {named + "-p -sf 0", "sub-frame must be greater or equal to 1"},
        {named + "-p -sf -3", "sub-frame must be greater or equal to 1"},
        {named + "-p -sf 101", "sub-frame must be less than or equal to 100"},
        {named + "-b 0", "by-frame must be greater or equal to 1"},
        {named + "-b -1", "by-frame must be greater or equal to 1"},
        {named + "-p -b 0", "by-frame must be greater or equal to 1"},
        {"-n nothing -f " + file, "Non-existing node"},
        {"-n curveShape -f " + file, "No polygon mesh!!!"},
        {"-n", "-n: must specify a node name"},
        {named + "-s", "-s: must specify start frame"},
        {named + "-e", "-e: must specify end frame"},
        {named + "-b", "-b: must specify by-frame"},
        {named + "-sf", "-sf: must specify sub frames"},
        {"-n moverShape -f", "-f: must specify filename"},
        {"-n moverShape -f " + (folder / "missing/c"), "File open error."},
        {"-p -n moverShape -f " + (folder / "missing/c"), "File open error."},
    };
    for (const auto& row : cases) {
        // Without this, the errors of earlier rows would still be in the list that is compared
        // below.
        wfhost::clearMessages();
        EXPECT_FALSE(run("wfBake " + row.arguments)) << row.arguments;
        EXPECT_EQ(commandErrors(), std::vector<std::string>{row.error}) << row.arguments;
        EXPECT_EQ(folder.names(), std::vector<std::string>{}) << row.arguments;
    }
}

// The suffix is the fraction of a frame in hundredths: two samples per frame add .50, four add
// .25, .50 and .75. The end frame gets no sub-frames, so frames 1 to 3 with two samples make five
// files, not six.
TEST_F(BakeCommandTest, PerFrameFilesAndTheirSubframes) {
    const std::string base = folder / "c";
    ASSERT_TRUE(bake(base, "-p -s 1 -e 3 -sf 2"));
    const std::pair<const char*, double> samples[] = {
        {"c.0001", 1.0}, {"c.0001.50", 1.5}, {"c.0002", 2.0}, {"c.0002.50", 2.5}, {"c.0003", 3.0}};
    std::vector<std::string> names;
    for (const auto& [name, time] : samples) {
        names.emplace_back(name);
        const std::vector<double> state = readDoubles(folder / name);
        ASSERT_EQ(state.size() * sizeof(double), kStateBytes) << name;
        EXPECT_EQ(block(state, 0), positionsAt(time)) << name;
    }
    EXPECT_EQ(folder.names(), names);

    TempFolder quarters;
    ASSERT_TRUE(bake(quarters / "c", "-p -s 1 -e 2 -sf 4"));
    EXPECT_EQ(quarters.names(),
              (std::vector<std::string>{"c.0001", "c.0001.25", "c.0001.50", "c.0001.75", "c.0002"}));
    EXPECT_EQ(block(readDoubles(quarters / "c.0001.75"), 0), positionsAt(1.75));
}

// With one sample there is nothing to difference: the previous positions repeat the current ones
// and both velocities are zero.
TEST_F(BakeCommandTest, ASingleFrameIsAtRest) {
    ASSERT_TRUE(bake(folder / "c", "-p -s 5 -e 5"));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"c.0005"});
    const std::vector<double> state = readDoubles(folder / "c.0005");
    EXPECT_EQ(block(state, 0), positionsAt(5));
    EXPECT_EQ(block(state, 1), positionsAt(5));
    EXPECT_EQ(block(state, 2), std::vector<double>(3 * MovingMesh::kCorners, 0.0));
    EXPECT_EQ(block(state, 3), std::vector<double>(3 * MovingMesh::kCorners, 0.0));
}

// Steady motion: every velocity taken from three real samples is the mover's, whatever the step, the
// samples per frame, and the shorter last gap to the end frame.
TEST_F(BakeCommandTest, VelocitiesOfSteadyMotionAtEveryStep) {
    // Velocities are per second while the mover's step is per frame, so at 24 frames per second
    // (2, -1, 0.5) becomes (48, -24, 12).
    const MVector perSecond = MVector(2.0, -1.0, 0.5) * 24.0;
    const struct {
        int step;
        int samples;
        int last;
    } cases[] = {{1, 1, 6}, {2, 1, 8}, {3, 1, 8}, {1, 3, 3}};
    for (const auto& row : cases) {
        TempFolder out;
        ASSERT_TRUE(bake(out / "c", "-p -s 1 -e " + std::to_string(row.last) + " -b " +
                                        std::to_string(row.step) + " -sf " + std::to_string(row.samples)));
        // Names and times both come from the schedule, so the expected position uses the very
        // fraction that belongs to each suffix, even for thirds, which have no exact decimal form.
        const std::vector<Subframe> subframes = subframeSchedule(row.samples, kBakeSuffixScale).value();
        std::vector<std::pair<std::string, double>> samples;
        // The end frame is left out here and added after the loop, because the step may jump over
        // it: with step 3 and last frame 8 the loop gives 1, 4 and 7, and 8 follows after a gap of
        // one frame.
        for (int frame = 1; frame < row.last; frame += row.step) {
            const std::string name = frameFileName(out / "c", frame);
            samples.emplace_back(name, frame);
            for (const Subframe& subframe : subframes) {
                samples.emplace_back(name + "." + subframe.suffix, frame + subframe.fraction);
            }
        }
        samples.emplace_back(frameFileName(out / "c", row.last), row.last);
        const std::string what = "-b " + std::to_string(row.step) + " -sf " + std::to_string(row.samples);
        for (std::size_t j = 0; j < samples.size(); ++j) {
            const std::vector<double> state = readDoubles(samples[j].first);
            ASSERT_EQ(state.size() * sizeof(double), kStateBytes) << samples[j].first;
            expectNearAll(block(state, 0), positionsAt(samples[j].second), 1e-12, samples[j].first);
            // The previous positions must be the exact values of the file before, since both come
            // from the same sample.
            if (j > 0) {
                EXPECT_EQ(block(state, 1), block(readDoubles(samples[j - 1].first), 0)) << samples[j].first;
            }
            // A velocity needs its own sample and the two before it, so the first real one is in
            // the third file.
            if (j >= 2) {
                expectVelocity(block(state, 2), perSecond, what + " " + samples[j].first);
            }
            // The previous velocity belongs to sample j - 1 and reaches back to j - 3, so it
            // starts one file later.
            if (j >= 3) {
                expectVelocity(block(state, 3), perSecond, what + " previous, " + samples[j].first);
            }
        }
    }
}

TEST_F(BakeCommandTest, AnInterruptedBakeKeepsWholeFilesAndStopsAtTheFrameInHand) {
    ASSERT_TRUE(run("setAttr mover.interruptFrame 3"));
    const std::string file = folder / "c.bake";
    // An interruption counts as success: the frame being computed is still written, and the file
    // is kept with the frames up to it.
    ASSERT_TRUE(bake(file, "-s 1 -e 10"));
    EXPECT_EQ(readDoubles(file), joined({positionsAt(1), positionsAt(2), positionsAt(3)}));
    EXPECT_EQ(currentFrame(), 3.0);

    TempFolder perFrame;
    ASSERT_TRUE(bake(perFrame / "c", "-p -s 1 -e 10 -sf 2"));
    // The bake stops right after frame 3, so there is no c.0003.50.
    EXPECT_EQ(perFrame.names(),
              (std::vector<std::string>{"c.0001", "c.0001.50", "c.0002", "c.0002.50", "c.0003"}));
    for (const std::string& name : perFrame.names()) {
        EXPECT_EQ(readBytes(perFrame / name).size(), kStateBytes) << name;
    }
    EXPECT_EQ(currentFrame(), 3.0);
}

// The single file is replaced only by a complete bake, so the old contents survive although frames
// 1 and 2 had been sampled before the failure.
TEST_F(BakeCommandTest, AVertexCountThatChangesStopsTheBakeAndKeepsTheOldFile) {
    ASSERT_TRUE(run("setAttr mover.growFrame 3"));
    const std::string file = folder / "c.bake";
    writeBytes(file, "an older bake");
    EXPECT_FALSE(bake(file, "-s 1 -e 5"));
    EXPECT_EQ(commandErrors(), std::vector<std::string>{"vertex count changed at frame 3"});
    EXPECT_EQ(readBytes(file), "an older bake");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"c.bake"});

    TempFolder perFrame;
    // The error from the first bake would otherwise still be listed, and the same text is expected
    // exactly once.
    wfhost::clearMessages();
    EXPECT_FALSE(bake(perFrame / "c", "-p -s 1 -e 5 -sf 2"));
    EXPECT_EQ(commandErrors(), std::vector<std::string>{"vertex count changed at frame 3"});
    // Files of samples before the change stay, since each is complete in itself. Nothing is left
    // for frame 3.
    EXPECT_EQ(perFrame.names(), (std::vector<std::string>{"c.0001", "c.0001.50", "c.0002", "c.0002.50"}));
}

TEST_F(BakeCommandTest, AFailedWriteIsAnErrorAndLeavesTheOldFiles) {
    const std::string file = folder / "c.bake";
    writeBytes(file, "an older bake");
    writeBytes(folder / "c.0001", "an older state");
    MStatus single;
    MStatus perFrame;
    {
        // The limit lives only inside these braces, and the statuses are declared outside so that
        // they can be checked after it has ended.
        const FileSizeLimit limit(100);
        single = bake(file, "-s 1 -e 10");
        perFrame = bake(folder / "c", "-p -s 1 -e 3");
    }
    EXPECT_FALSE(single);
    EXPECT_FALSE(perFrame);
    // Messages are not cleared between the two bakes, so there is one entry for each command. The
    // per-frame bake gives up at its first failed file and does not report every frame.
    EXPECT_EQ(commandErrors(), (std::vector<std::string>{"File write error.", "File write error."}));
    EXPECT_EQ(readBytes(file), "an older bake");
    EXPECT_EQ(readBytes(folder / "c.0001"), "an older state");
    // No partly written file remains beside the two old ones.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"c.0001", "c.bake"}));
}

} // namespace
