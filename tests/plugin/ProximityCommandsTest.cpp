// The commands that find proximate vertex pairs among selected meshes and test curves for parallel chords.
#include "tests/geometry/CurveFixtures.h"
#include "tests/plugin/CommandScene.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using NamePair = std::pair<std::string, std::string>;

class ProximityCommandsTest : public CommandScene {
protected:
    // "left" and "right": unit squares of two triangles meeting along x = 1 (right is moved there, so its
    // vertices 0 and 3 lie on left's 1 and 2). "fan": four triangles around a centre vertex 4 that lies
    // 0.0005 above right's vertex 2, moved there by its transform; its corner 0, on the seam, is also the
    // corner 5 of a fifth triangle that is not welded to the fan.
    void SetUp() override {
        CommandScene::SetUp();
        const MObject square = makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
        meshUnder("left", square);
        meshUnder("right", square, MVector(1, 0, 0));
        meshUnder("fan",
                  makeMesh({{0, 0, 0},
                            {2, 0, 0},
                            {2, 2, 0},
                            {0, 2, 0},
                            {1, 1, 0.0005},
                            {0, 0, 0},
                            {0, -1, 0},
                            {0.5, -1, 0}},
                           {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}, {5, 6, 7}}),
                  MVector(1, 0, 0));
    }

    static std::set<NamePair> pairsOf(const Outcome& outcome) {
        EXPECT_TRUE(outcome.succeeded);
        EXPECT_EQ(outcome.texts.size() % 2, 0u);
        std::set<NamePair> pairs;
        for (std::size_t k = 0; k + 1 < outcome.texts.size(); k += 2) {
            EXPECT_TRUE(pairs.emplace(outcome.texts[k], outcome.texts[k + 1]).second) << "reported twice";
        }
        return pairs;
    }
};

TEST_F(ProximityCommandsTest, PairsAcrossAndWithinMeshesLowerNumberFirst) {
    const NamePair seamBottom{"|left|leftShape.vtx[1]", "|right|rightShape.vtx[0]"};
    const NamePair seamTop{"|left|leftShape.vtx[2]", "|right|rightShape.vtx[3]"};
    const NamePair centre{"|right|rightShape.vtx[2]", "|fan|fanShape.vtx[4]"};
    const NamePair fanCorner{"|fan|fanShape.vtx[0]", "|fan|fanShape.vtx[5]"};
    const NamePair fanOnSeam{"|right|rightShape.vtx[0]", "|fan|fanShape.vtx[0]"};
    const NamePair fanOnSeamTwice{"|right|rightShape.vtx[0]", "|fan|fanShape.vtx[5]"};
    const NamePair leftOnFan{"|left|leftShape.vtx[1]", "|fan|fanShape.vtx[0]"};
    const NamePair leftOnFanTwice{"|left|leftShape.vtx[1]", "|fan|fanShape.vtx[5]"};
    struct Case {
        const char* selection;
        const char* flags;
        std::set<NamePair> pairs;
    };
    const Case cases[] = {
        {"left right", "-t 0.001", {seamBottom, seamTop}},
        // Selecting components, or a mesh twice, still searches each whole mesh once.
        {"leftShape.vtx[0] right rightShape", "-t 0.001", {seamBottom, seamTop}},
        {"right left",
         "-t 0.001",
         {{"|right|rightShape.vtx[0]", "|left|leftShape.vtx[1]"},
          {"|right|rightShape.vtx[3]", "|left|leftShape.vtx[2]"}}},
        {"left right fan",
         "-t 0.001",
         {seamBottom, seamTop, centre, fanCorner, fanOnSeam, fanOnSeamTwice, leftOnFan, leftOnFanTwice}},
        {"left right fan",
         "-t 0.001 -s on",
         {seamBottom, seamTop, centre, fanOnSeam, fanOnSeamTwice, leftOnFan, leftOnFanTwice}},
        {"left right fan",
         "-t 0.001 -b on",
         {seamBottom, seamTop, fanCorner, fanOnSeam, fanOnSeamTwice, leftOnFan, leftOnFanTwice}},
        // The centre lies exactly 0.0005 from right's vertex 2: at the limit it counts.
        {"right fan", "-t 0.0005 -s on", {centre, fanOnSeam, fanOnSeamTwice}},
        {"right fan", "-t 0.0004 -s on", {fanOnSeam, fanOnSeamTwice}},
        // The default distance, 0 and a negative one find only coincident vertices.
        {"right fan", "-s on", {fanOnSeam, fanOnSeamTwice}},
        {"right fan", "-t 0 -s on", {fanOnSeam, fanOnSeamTwice}},
        {"right fan", "-t -3 -s on", {fanOnSeam, fanOnSeamTwice}},
        {"left", "-t 0.001", {}},
        {"left right", "-t 0.001 -t", {seamBottom, seamTop}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.selection) + " | " + c.flags);
        ASSERT_TRUE(MGlobal::executeCommand((std::string("select ") + c.selection).c_str()));
        const Outcome outcome = run(std::string("wfGetProximateVertexPairs ") + c.flags);
        EXPECT_EQ(pairsOf(outcome), c.pairs);
        EXPECT_EQ(outcome.errors, "");
    }
}

TEST_F(ProximityCommandsTest, FailsSilentlyWithNothingToSearchOrAnUnreadableValue) {
    struct Case {
        const char* selection;
        const char* flags;
    };
    const Case cases[] = {
        {"", "-t 0.001"},   {"time1", "-t 0.001"}, {"left", "-t abc"},      {"left", "-t nan"},
        {"left", "-t inf"}, {"left", "-b maybe"},  {"left", "-s {\"on\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.selection) + " | " + c.flags);
        MGlobal::clearSelectionList();
        if (*c.selection != '\0') {
            ASSERT_TRUE(MGlobal::executeCommand((std::string("select ") + c.selection).c_str()));
        }
        const Outcome outcome = run(std::string("wfGetProximateVertexPairs ") + c.flags);
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_TRUE(outcome.texts.empty());
        EXPECT_EQ(outcome.errors, "");
    }
}

class ParallelCurvesTest : public CommandScene {
protected:
    // Straight "a" and "b" along x (b reversed, higher up), "bent" (two pieces at a right angle), "loop"
    // (closed), "tilted" at 45 degrees, a mesh "plate" and a transform "empty".
    void SetUp() override {
        CommandScene::SetUp();
        shapeUnder("nurbsCurve", "a", "create", polylineCurve({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}));
        shapeUnder("nurbsCurve", "b", "create", polylineCurve({{2, 1, 0}, {0, 1, 0}}), MVector(0, 0, 5));
        shapeUnder("nurbsCurve", "bent", "create", polylineCurve({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
        shapeUnder("nurbsCurve", "loop", "create",
                   polylineCurve({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}));
        shapeUnder("nurbsCurve", "tilted", "create", polylineCurve({{0, 0, 0}, {1, 1, 0}}));
        meshUnder("plate", makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}));
        create("transform", "empty");
    }
};

TEST_F(ParallelCurvesTest, StraightCurvesParallelToTheFirst) {
    struct Case {
        const char* names;
        const char* result;
    };
    const Case cases[] = {
        {"{\"a\", \"b\"}", "1"},
        {"{\"aShape\", \"b\"}", "1"},
        {"{\"a\"}", "1"},
        {"{\"a\", \"bent\"}", "0"},
        {"{\"bent\", \"a\"}", "0"},
        {"{\"loop\"}", "0"},
        {"{\"a\", \"tilted\"}", "0"},
        {"{\"a\", \"plate\"}", "0"},
        {"{\"plate\"}", "0"},
        {"{}", "0"},
        {"{\"missing\", \"nowhere\"}", "0"},
        {"{\"missing\", \"a\", \"empty\", \"time1\", \"b\"}", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        const Outcome outcome = run(std::string("wfCheckParallelCurves ") + c.names);
        EXPECT_TRUE(outcome.succeeded);
        EXPECT_EQ(outcome.text(), c.result);
        EXPECT_EQ(outcome.errors, "");
    }
}

TEST_F(ParallelCurvesTest, FailsSilentlyWithoutExactlyOneStringArray) {
    for (const char* arguments : {"", "a", "{\"a\"} {\"b\"}", "{\"a\"} extra", "3"}) {
        SCOPED_TRACE(arguments);
        const Outcome outcome = run(std::string("wfCheckParallelCurves ") + arguments);
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_TRUE(outcome.texts.empty());
        EXPECT_EQ(outcome.errors, "");
    }
}

} // namespace
