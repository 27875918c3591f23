/*
 * Checks the seam node through its plugs and its drawn lines: the crease angle must reach the
 * output untouched, and the ticks must pair points of two curves that run in opposite directions.
 */
#include "GarmentScene.h"

namespace {

using SeamNodeTest = GarmentScene;

TEST_F(SeamNodeTest, OutputCarriesTheCreaseAngleUnchanged) {
    const MObject seam = node("wfSeamShape", "seam");
    EXPECT_EQ(plug(seam, "output").asDouble(), 0.0);
    // The comparison is exact: -3.0 would show a clamp at zero, and 1e-300 would become 0 if the
    // value passed through a float.
    for (const double angle : {0.7853981633974483, -3.0, 1e-300}) {
        plug(seam, "creaseAngle").setValue(angle);
        EXPECT_EQ(plug(seam, "output").asDouble(), angle);
    }
    plug(seam, "invertSeamDirection").setValue(true);
    EXPECT_EQ(plug(seam, "output").asDouble(), 1e-300);
    EXPECT_TRUE(wfhost::messages().empty());
}

} // namespace

namespace {

TEST_F(SeamNodeTest, TicksPairCorrespondingPointsOfCurvesRunningAgainstEachOther) {
    // The curves differ in length and direction, so station 3 must pair x = 3 on the short one
    // with x = 6 on the long one, which is drawn from 20 down to 0.
    curveShape("shortSide", {{0, 0, 0}, {10, 0, 0}});
    curveShape("longSide", {{20, 5, 0}, {0, 5, 0}});
    const MObject seam = node("wfSeamShape", "seam");
    run("connectAttr shortSide.worldSpace[0] seam.inputCurve1");
    run("connectAttr longSide.worldSpace[0] seam.inputCurve2");
    const auto lines = dormantLines(seam);
    // Eleven stations with one tick on each curve, stored alternately, give 22 lines.
    ASSERT_EQ(lines.size(), 22u);
    for (int station = 0; station <= 10; ++station) {
        const auto& tick1 = lines[2 * station].vertices;
        const auto& tick2 = lines[2 * station + 1].vertices;
        const MPoint centre1 = tick1[0].position + (tick1[1].position - tick1[0].position) * 0.5;
        const MPoint centre2 = tick2[0].position + (tick2[1].position - tick2[0].position) * 0.5;
        EXPECT_NEAR(centre1.distanceTo(MPoint(station, 0, 0)), 0.0, 1e-3) << station;
        EXPECT_NEAR(centre2.distanceTo(MPoint(2.0 * station, 5, 0)), 0.0, 1e-3) << station;
        EXPECT_NEAR(tick1[0].position.distanceTo(tick1[1].position), 0.4, 1e-3);
        EXPECT_NEAR(tick2[0].position.distanceTo(tick2[1].position), 0.8, 1e-3);
    }
    EXPECT_EQ(lines[0].vertices[0].color, MColor(0.0f, 0.8f, 0.5f, 1.0f));
}

} // namespace
