/*
 * Builds pattern nodes from small sets of curves and checks the order in which the node chains
 * them into a loop. Each test pulls the output plug, which makes the node evaluate, and then reads
 * the resulting array or status together with the logged messages. A loop that does not close
 * still yields an order and only warns, while curves that are nearly parallel make the evaluation
 * fail. Without curves the node draws three unit axes.
 */
#include "GarmentScene.h"

#include <algorithm>

namespace {

using PatternNodeTest = GarmentScene;
using Kind = wfhost::Message::Kind;

TEST_F(PatternNodeTest, OrdersCurvesIntoALoopByConnectionPosition) {
    struct Case {
        const char* name;
        std::vector<std::vector<MPoint>> curves;
        std::vector<int> logicalIndices;
        std::vector<int> expectedOrder;
        int closedLoopWarnings;
    };
    // The rectangle's sides run head to tail. Given as bottom, top, right, left, the chain goes
    // from bottom's end at (10, 0) to right, at position 2, so the order is 0, 2, 1, 3. The result
    // holds positions in the list, not the logical indices 0, 5, 9, 12.
    const std::vector<MPoint> bottom{{0, 0, 0}, {10, 0, 0}}, right{{10, 0, 0}, {10, 10, 0}},
        top{{10, 10, 0}, {0, 10, 0}}, left{{0, 10, 0}, {0, 0, 0}};
    const Case cases[] = {
        {"rectangle at logical indices 0, 5, 9, 12",
         {bottom, top, right, left},
         {0, 5, 9, 12},
         {0, 2, 1, 3},
         0},
        {"a side connected the other way round",
         {bottom, {{0, 0, 0}, {0, 10, 0}}, top, right},
         {},
         {0, 3, 2, 1},
         0},
        {"one closed curve", {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}}}, {}, {0}, 0},
        {"one open bent curve", {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}}, {}, {0}, 1},
        {"two straight curves at right angles", {bottom, right}, {}, {0, 1}, 1},
        {"equal distances: the lower position first",
         {bottom, {{10, 1, 0}, {10, 5, 0}}, {{10, -1, 0}, {15, -5, 0}}},
         {},
         {0, 1, 2},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the names curve0 and panel and count their own warnings, so each one
        // starts from a fresh scene.
        SetUp();
        std::vector<std::string> names;
        for (std::size_t k = 0; k < c.curves.size(); ++k) {
            names.push_back("curve" + std::to_string(k));
            curveShape(names.back(), c.curves[k]);
        }
        const MObject patternNode = pattern("panel", names, c.logicalIndices);
        MStatus status;
        const MObject order = plug(patternNode, "output").asMObject(MDGContext::fsNormal, &status);
        EXPECT_TRUE(status);
        EXPECT_EQ(intArray(order), c.expectedOrder);
        const std::vector<std::string> warnings = messages(Kind::Warning);
        EXPECT_EQ(static_cast<int>(warnings.size()), c.closedLoopWarnings);
        for (const std::string& warning : warnings)
            EXPECT_EQ(warning, "panel: Curves do not form a closed loop");
        EXPECT_TRUE(messages(Kind::Error).empty());
    }
}

// A single straight curve is refused just like two parallel ones. The second curve rises 0.5 over
// a length of 10, about 3 degrees off, so the check has to allow some deviation.
TEST_F(PatternNodeTest, ParallelStraightCurvesAreRefused) {
    for (const int curveCount : {1, 2}) {
        SetUp();
        curveShape("first", {{0, 0, 0}, {10, 0, 0}});
        curveShape("second", {{10, 1, 0}, {0, 1.5, 0}});
        const MObject patternNode =
            pattern("panel", curveCount == 1 ? std::vector<std::string>{"first"}
                                             : std::vector<std::string>{"first", "second"});
        MStatus status;
        plug(patternNode, "output").asMObject(MDGContext::fsNormal, &status);
        EXPECT_FALSE(status);
        EXPECT_EQ(messages(Kind::Error),
                  std::vector<std::string>{"panel: Parallel curves cannot form a pattern shape"});
    }
}

TEST_F(PatternNodeTest, NoCurveGivesAnEmptyLoopAndUnitAxesAtTheOrigin) {
    const MObject patternNode = pattern("panel", {});
    EXPECT_TRUE(intArray(plug(patternNode, "output").asMObject()).empty());
    EXPECT_TRUE(wfhost::messages().empty());
    // The lines come in the order x, y, z, each from the origin to its unit point.
    const auto lines = dormantLines(patternNode);
    ASSERT_EQ(lines.size(), 3u);
    const MPoint ends[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(lines[axis].vertices[0].position.distanceTo(MPoint()), 0.0, 1e-4);
        EXPECT_NEAR(lines[axis].vertices[1].position.distanceTo(ends[axis]), 0.0, 1e-4);
        EXPECT_EQ(lines[axis].vertices[0].color, MColor(0.0f, 1.0f, 0.0f, 1.0f));
    }
}

} // namespace
