/*
 * Checks how simulation states are written to one file per frame or sub-frame and read back as the
 * samples of one frame interval. A read takes the frame startFrame + frameOffset, puts the
 * previous frame before it if that file is complete, and the sub-frames between them if they form
 * an even set. Files are judged by their exact size, so most tests build folders of good, short
 * and long files with writeState and compare first values. Refused writes must leave the folder as
 * it was, and failed reads must leave the sequence empty.
 */
#include "nodes/cloth/StateFiles.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>

namespace {

// A cloth of two vertices: each state is 24 doubles, each file 192 bytes.
constexpr int kVertices = 2;

// Each vertex takes 12 doubles, and all of them get the same value, so one number identifies a
// whole state.
StateVector stateOf(double value) {
    return StateVector(12 * kVertices, value);
}

// A negative extraBytes cuts the file short: -8 leaves 184 of the 192 bytes, one double too few.
void writeState(const std::string& file, double value, int extraBytes = 0) {
    const StateVector state = stateOf(value);
    std::string bytes(reinterpret_cast<const char*>(state.data()), state.size() * sizeof(double));
    bytes.resize(bytes.size() + extraBytes, '\0');
    writeBytes(file, bytes);
}

// The first value of each state read, which the tests make tell the files apart.
std::vector<double> firstValues(const StateSequence& sequence) {
    std::vector<double> values;
    for (const StateVector& state : sequence) {
        values.push_back(state.at(0));
        EXPECT_EQ(state.size(), 12u * kVertices);
    }
    return values;
}

class StateFilesTest : public testing::Test {
protected:
    // The sequence starts with four states of -1, so leftovers from before the read would show up
    // in the returned values.
    std::vector<double> read(int startFrame, int frameOffset) {
        StateSequence sequence{stateOf(-1), stateOf(-1), stateOf(-1), stateOf(-1)};
        EXPECT_TRUE(readStateFiles(kVertices, sequence, base, startFrame, frameOffset));
        return firstValues(sequence);
    }

    TempFolder folder;
    const std::string base = folder / "shirt";
};

TEST_F(StateFilesTest, WritesSubframesOfThePreviousFrameThenTheFrame) {
    // The sequence spans the interval from frame 3 to frame 4 and is sampled at quarters, which
    // gives 1, 2 and 3 for the sub-frames and 4 for the frame itself.
    const StateSequence sequence{stateOf(0), stateOf(4)};
    EXPECT_TRUE(writeStateFiles(sequence, base, 1, 3, 4).empty());
    EXPECT_EQ(folder.names(),
              (std::vector<std::string>{"shirt.0003.250", "shirt.0003.500", "shirt.0003.750", "shirt.0004"}));
    // The writer leaves out the interval's first sample, so frame 3 has to be supplied by hand
    // before the read can return all five.
    writeState(base + ".0003", 0);
    StateSequence written;
    ASSERT_TRUE(readStateFiles(kVertices, written, base, 1, 3));
    EXPECT_EQ(firstValues(written), (std::vector<double>{0, 1, 2, 3, 4})) << "the sub-frames are samples";
}

TEST_F(StateFilesTest, WhatEachCallWrites) {
    struct Case {
        const char* what;
        StateSequence sequence;
        int frameOffset;
        int subframes;
        std::vector<std::string> names;
    };
    // Sub-frames are named after the previous frame with three decimals, so thirds round to .333
    // and .667. At frameOffset 0 there is no earlier frame to name them after, and just the start
    // frame is written.
    const Case cases[] = {
        {"three sub-frames",
         {stateOf(0), stateOf(3)},
         1,
         3,
         {"shirt.0001.333", "shirt.0001.667", "shirt.0002"}},
        {"the start frame has no sub-frames", {stateOf(0), stateOf(3)}, 0, 4, {"shirt.0001"}},
        {"one sample per frame", {stateOf(0), stateOf(3)}, 1, 1, {"shirt.0002"}},
        {"empty sequence", {}, 1, 4, {}},
        {"empty sequence, one sample", {}, 0, 1, {}},
    };
    for (const Case& c : cases) {
        TempFolder caseFolder;
        EXPECT_TRUE(writeStateFiles(c.sequence, caseFolder / "shirt", 1, c.frameOffset, c.subframes).empty())
            << c.what;
        EXPECT_EQ(caseFolder.names(), c.names) << c.what;
    }
}

TEST_F(StateFilesTest, RefusedWritesAreReturnedAndTouchNothing) {
    // Frame 2 is what the first two refused cases would write, so an overwritten or truncated file
    // would show in the size check at the end.
    writeState(base + ".0002", 7);
    struct Case {
        const char* what;
        StateSequence sequence;
        std::string base;
        int startFrame;
        int frameOffset;
        int subframes;
    };
    // INT_MAX + 1 does not fit an int. At 5000 sub-frames neighbours lie 0.0002 apart, which three
    // decimals cannot tell apart.
    const Case cases[] = {
        {"missing folder", {stateOf(1)}, folder / "gone/shirt", 1, 1, 1},
        {"states of different lengths", {stateOf(1), StateVector(3)}, base, 1, 1, 1},
        {"frame beyond int", {stateOf(1)}, base, INT_MAX, 1, 1},
        {"sub-frames whose names would collide", {stateOf(1)}, base, 0, 2, 5000},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(writeStateFiles(c.sequence, c.base, c.startFrame, c.frameOffset, c.subframes).empty())
            << c.what;
    }
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"shirt.0002"}));
    EXPECT_TRUE(stateFileExists(kVertices, base, 1, 1));
}

TEST_F(StateFilesTest, AFileExistsOnlyAtExactlyItsSize) {
    // For two vertices the exact size is 192 bytes. Frame 1 has it, frame 2 has 184, frame 3 has
    // 200, and frame 4 is a folder bearing a frame's name.
    writeState(base + ".0001", 1);
    writeState(base + ".0002", 1, -8);
    writeState(base + ".0003", 1, 8);
    std::filesystem::create_directory(base + ".0004");
    struct Case {
        const char* what;
        int vertices;
        int frame;
        bool exists;
    };
    const Case cases[] = {
        {"exact", kVertices, 1, true},
        {"8 bytes short", kVertices, 2, false},
        {"8 bytes long", kVertices, 3, false},
        {"a folder", kVertices, 4, false},
        {"missing", kVertices, 5, false},
        {"another vertex count", kVertices + 1, 1, false},
        {"negative count", -kVertices, 1, false},
        {"frame beyond int", kVertices, INT_MIN, false},
    };
    for (const Case& c : cases) {
        // INT_MIN gets an offset of -1 so that the sum leaves the range of int; the other cases
        // use the frame as it is.
        EXPECT_EQ(stateFileExists(c.vertices, base, c.frame, c.frame == INT_MIN ? -1 : 0), c.exists)
            << c.what;
    }
}

TEST_F(StateFilesTest, ReadsTheIntervalInTimeOrder) {
    // Each step below changes one file of the interval from frame 10 to frame 11 and reads again.
    writeState(base + ".0011", 11);
    EXPECT_EQ(read(10, 1), std::vector<double>{11}) << "no previous frame";
    writeState(base + ".0010", 10);
    writeState(base + ".0010.500", 10.5);
    EXPECT_EQ(read(10, 1), (std::vector<double>{10, 10.5, 11}));
    // One bad sub-frame drops the sub-frames but keeps both whole frames.
    writeState(base + ".0010.500", 10.5, -8);
    EXPECT_EQ(read(10, 1), (std::vector<double>{10, 11})) << "a sub-frame file cut short";
    writeState(base + ".0010.500", 10.5);
    writeState(base + ".0010.333", 10.3);
    EXPECT_EQ(read(10, 1), (std::vector<double>{10, 11})) << ".333 and .500 are no writer's set";
}

TEST_F(StateFilesTest, TwentySubframesComeBackInTimeOrder) {
    // Values run from 0 to 20 over twenty steps, so sample i must read back as i and a wrong order
    // shows at once.
    StateSequence sequence{stateOf(0), stateOf(20)};
    ASSERT_TRUE(writeStateFiles(sequence, base, 0, 1, 20).empty());
    // The start frame comes from a separate call with offset 0, since the call above writes just
    // the 19 sub-frames and frame 1.
    ASSERT_TRUE(writeStateFiles({stateOf(0)}, base, 0, 0, 1).empty());
    std::vector<double> expected;
    for (int i = 0; i <= 20; ++i) {
        expected.push_back(i);
    }
    const std::vector<double> values = read(0, 1);
    ASSERT_EQ(values.size(), expected.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The sub-frames were interpolated, so rounding is allowed for here.
        EXPECT_NEAR(values[i], expected[i], 1e-12) << i;
    }
}

// Each case puts its files beside a complete frame 11 and states which of them join the read.
// Without a complete frame 10 its sub-frames are ignored too, and a set that is not evenly spaced
// or has a file of the wrong size is dropped as a whole.
TEST_F(StateFilesTest, WhichEarlierFilesJoinTheInterval) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> files; // suffix after the base name, size change in bytes
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"bake-written sub-frames", {{".0010", 0}, {".0010.50", 0}}, {10, 10.5, 11}},
        {"the cloth's four",
         {{".0010", 0}, {".0010.250", 0}, {".0010.500", 0}, {".0010.750", 0}},
         {10, 10.25, 10.5, 10.75, 11}},
        {"a stray .333 among four",
         {{".0010", 0}, {".0010.250", 0}, {".0010.333", 0}, {".0010.500", 0}, {".0010.750", 0}},
         {10, 11}},
        {"one of 96n - 8 bytes",
         {{".0010", 0}, {".0010.250", -8}, {".0010.500", 0}, {".0010.750", 0}},
         {10, 11}},
        {"sub-frames without their frame", {{".0010.500", 0}}, {11}},
        {"previous frame cut short", {{".0010", -8}, {".0010.500", 0}}, {11}},
        {"other names beside them",
         {{".0010", 0},
          {".0010.500", 0},
          {".0010.500.bak", 0},
          {".0010.x1", 0},
          {".00100", 0},
          {".0010-1", 0}},
         {10, 10.5, 11}},
        {"leading zero is no writer's name", {{".0010", 0}, {".0010.0500", 0}}, {10, 11}},
    };
    for (const Case& c : cases) {
        TempFolder caseFolder;
        const std::string caseBase = caseFolder / "B";
        writeState(caseBase + ".0011", 11);
        for (const auto& [suffix, sizeChange] : c.files) {
            // Derives the value from the name: ".0010" is five characters and a separator follows,
            // so ".0010.250" leaves "250" and gives 10.25. Names that should be ignored get a
            // value as well, for example 10.1 for ".0010-1", and would appear as an extra sample
            // if they were read.
            const std::string fraction = suffix.size() > 6 ? "0." + suffix.substr(6) : "0";
            writeState(caseBase + suffix, 10 + std::atof(fraction.c_str()), sizeChange);
        }
        StateSequence sequence;
        ASSERT_TRUE(readStateFiles(kVertices, sequence, caseBase, 10, 1)) << c.what;
        EXPECT_EQ(firstValues(sequence), c.expected) << c.what;
    }
}

TEST_F(StateFilesTest, OtherFramesThatShareThePrefixAreNeverRead) {
    // ".10000" and ".10001" begin with the same characters as ".1000", so matching by prefix alone
    // would draw them into the interval.
    writeState(base + ".1000", 1000);
    writeState(base + ".10000", 10000);
    writeState(base + ".10001", 10001);
    writeState(base + ".1001", 1001);
    EXPECT_EQ(read(1000, 1), (std::vector<double>{1000, 1001}));
}

TEST_F(StateFilesTest, AnIncompleteFrameFileReadsNothing) {
    writeState(base + ".0004", 4);
    writeState(base + ".0005", 5, 8);
    struct Case {
        const char* what;
        int vertices;
        int startFrame;
        int frameOffset;
    };
    // Frame 4 is complete for two vertices, so the cases with another count fail on the count
    // alone. The last two leave the range of int, at INT_MAX + 1 for the frame and at INT_MIN - 1
    // for the previous one.
    const Case cases[] = {
        {"missing", kVertices, 6, 0},
        {"8 bytes long", kVertices, 5, 0},
        {"another vertex count", 3, 4, 0},
        {"negative count", -1, 4, 0},
        {"frame beyond int", kVertices, INT_MAX, 1},
        {"previous frame beyond int", kVertices, INT_MIN, 0},
    };
    for (const Case& c : cases) {
        // The sequence starts with one state to show that a failed read empties it.
        StateSequence sequence{stateOf(1)};
        EXPECT_FALSE(readStateFiles(c.vertices, sequence, base, c.startFrame, c.frameOffset)) << c.what;
        EXPECT_TRUE(sequence.empty()) << c.what;
    }
}

TEST_F(StateFilesTest, ANameWithQuotesAndCommandsIsOnlyAName) {
    // The quotes, semicolons and star would matter to a command interpreter or a file pattern;
    // here they must end up literally in the file names.
    const std::string odd = folder / "a\";system(\"touch pwned\");\"*";
    ASSERT_TRUE(writeStateFiles({stateOf(1), stateOf(2)}, odd, 0, 1, 2).empty());
    writeState(odd + ".0000", 0);
    StateSequence sequence;
    ASSERT_TRUE(readStateFiles(kVertices, sequence, odd, 0, 1));
    EXPECT_EQ(firstValues(sequence), (std::vector<double>{0, 1.5, 2}));
    // The path is relative, so this looks in the working directory, where the command inside the
    // name would have put its file.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

} // namespace

namespace {

// A quiet folder's listing is kept between reads; every later change to the folder must still be seen.
TEST_F(StateFilesTest, AKeptListingSeesEveryLaterChange) {
    // Sets the folder's modification time one minute back, so the folder counts as quiet without
    // the test having to wait.
    const auto quieten = [&] {
        std::filesystem::last_write_time(folder.path(), std::filesystem::file_time_type::clock::now() -
                                                            std::chrono::minutes(1));
    };
    writeState(base + ".0010", 10);
    writeState(base + ".0011", 11);
    quieten();
    EXPECT_EQ(read(10, 1), (std::vector<double>{10, 11}));
    // Repeating the read with nothing changed must give the same result, whether or not the
    // listing is taken from the folder again.
    EXPECT_EQ(read(10, 1), (std::vector<double>{10, 11}));
    // Adding a file moves the folder's modification time to the present, which is how the change
    // can be noticed.
    writeState(base + ".0010.500", 10.5);
    EXPECT_EQ(read(10, 1), (std::vector<double>{10, 10.5, 11}));
    quieten();
    EXPECT_EQ(read(10, 1), (std::vector<double>{10, 10.5, 11}));
    std::filesystem::remove(base + ".0010.500");
    EXPECT_EQ(read(10, 1), (std::vector<double>{10, 11}));
    quieten();
    std::filesystem::remove(base + ".0010");
    // Hides the fresh time of the removal: the folder again looks a minute old, though its time
    // differs slightly from the one set before the removal.
    quieten();
    EXPECT_EQ(read(10, 1), (std::vector<double>{11})) << "a removal within the quiet time of a kept listing";
}

} // namespace
