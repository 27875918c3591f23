/*
 * Runs flat outlines made of curves through the tessellator and checks the stitcher it fills:
 * vertex numbering, triangle facing, UVs and refusals. Each test takes curves from the fixtures,
 * passes them with one segment count per curve to tessellate(), and reads the result directly or
 * through vertex(). Boundary vertices are numbered along the chain of curves, so neighbouring
 * curves share an end id and the last curve closes on vertex 0. Computed coordinates are compared
 * within 1e-9, while data that must not change is compared exactly.
 */
#include "geometry/wfDiscretizer.h"

#include "CurveFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// The status starts as false and the stitcher is kept whatever the call returns, so check `ok`
// before relying on the stitcher's contents.
struct Tessellated {
    bool ok = false;
    wfStitcher stitcher;
};

// The defaults leave the UVs equal to x and y. The case tables fill this struct by position, so
// {0.0, 2.0, 0.5} means no turn, u scale 2 and v scale 0.5; reordering the fields would silently
// change those cases.
struct Settings {
    double uvAngle = 0.0;
    double uScale = 1.0;
    double vScale = 1.0;
    int flipNormal = 0;
    int compatible = 0;
};

Tessellated tessellate(const MObjectArray& curves, const std::vector<int>& counts,
                       const Settings& settings = {}) {
    Tessellated result;
    // The trailing 4 is the pattern id, which the rectangle test expects to find again on every
    // triangle.
    result.ok = wfDiscretizer::triangulatePattern(
        curves, MIntArray(counts.data(), static_cast<unsigned>(counts.size())), result.stitcher,
        settings.uvAngle, settings.uScale, settings.vScale, settings.flipNormal, settings.compatible, 4);
    return result;
}

// Points are stored flat, three doubles per vertex, so vertex 2 starts at index 6. The id must be
// below vertexCount().
MPoint vertex(const wfStitcher& stitcher, int id) {
    return {stitcher.points[3 * id], stitcher.points[3 * id + 1], stitcher.points[3 * id + 2]};
}

TEST(PatternTessellationTest, RectangleOutlineIsSampledEvenlyAndEverySegmentBordersOneTriangle) {
    const Tessellated panel = tessellate(rectangleCurves(100, 50), {10, 5, 10, 5});
    ASSERT_TRUE(panel.ok);
    const wfStitcher& s = panel.stitcher;
    EXPECT_EQ(s.curveCount, 4);
    // 10 + 5 + 10 + 5 segments on a closed outline give 30 vertices, ids 0 to 29, because a vertex
    // shared by two curves is counted once.
    EXPECT_EQ(s.maxBoundaryVertex, 29);
    EXPECT_EQ(s.curveVertices[0].front(), 0);
    EXPECT_EQ(s.curveVertices[0].back(), 10);
    EXPECT_EQ(s.curveVertices[1], (std::vector<int>{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(s.curveVertices[3], (std::vector<int>{25, 26, 27, 28, 29, 0}));
    for (int k = 0; k < 10; ++k)
        EXPECT_NEAR(vertex(s, k).x, 10.0 * k, 1e-9);
    // Each outline segment must have found the triangle it borders, because sewing later builds
    // its face pairs from these slots.
    for (const std::vector<int>& slots : s.curveTriangles)
        for (const int slot : slots)
            EXPECT_NE(slot, wfStitcher::kNoTriangle);
    EXPECT_EQ(s.triangleCount * 3, static_cast<int>(s.triangles.size()));
    EXPECT_EQ(s.u.size() * 3, s.points.size());
    EXPECT_EQ(s.trianglePatterns, std::vector<int>(s.triangleCount, 4));
    EXPECT_EQ(s.faceCounts, std::vector<int>(s.triangleCount, 3));
    for (int t = 0; t < s.triangleCount; ++t) {
        // Counter-clockwise seen from +z, the normal of a counter-clockwise outline.
        const MVector normal = (vertex(s, s.triangles[3 * t + 1]) - vertex(s, s.triangles[3 * t])) ^
                               (vertex(s, s.triangles[3 * t + 2]) - vertex(s, s.triangles[3 * t]));
        EXPECT_GT(normal.z, 0.0);
    }
    // At angle 0 and scales of 1 the UVs are the flat coordinates, for inner vertices as well as
    // boundary ones.
    for (int id = 0; id < s.vertexCount(); ++id) {
        EXPECT_NEAR(s.u[id], vertex(s, id).x, 1e-9);
        EXPECT_NEAR(s.v[id], vertex(s, id).y, 1e-9);
    }
}

TEST(PatternTessellationTest, ReversedCurveIsSampledFromItsEndAndLeftUnchanged) {
    const MObjectArray curves = rectangleCurves(100, 50, true);
    MPointArray cvsBefore;
    MDoubleArray knotsBefore;
    MFnNurbsCurve(curves[1]).getCVs(cvsBefore);
    MFnNurbsCurve(curves[1]).getKnots(knotsBefore);
    const Tessellated reversed = tessellate(curves, {10, 5, 10, 5});
    const Tessellated forward = tessellate(rectangleCurves(100, 50), {10, 5, 10, 5});
    ASSERT_TRUE(reversed.ok);
    // Ids 10 to 14 lie on the reversed curve. They must match the forward panel, so sampling has
    // to begin at that curve's end.
    for (int id = 10; id < 15; ++id)
        EXPECT_NEAR(vertex(reversed.stitcher, id).y, vertex(forward.stitcher, id).y, 1e-9) << id;
    EXPECT_NEAR(vertex(reversed.stitcher, 15).x, 100.0, 1e-9)
        << "the chain goes on from the reversed curve's start";
    MPointArray cvsAfter;
    MDoubleArray knotsAfter;
    MFnNurbsCurve(curves[1]).getCVs(cvsAfter);
    MFnNurbsCurve(curves[1]).getKnots(knotsAfter);
    // The curve still belongs to the caller, so its control points and knots are compared exactly:
    // reversing it in place would fail here.
    ASSERT_EQ(cvsAfter.length(), cvsBefore.length());
    for (unsigned k = 0; k < cvsBefore.length(); ++k)
        EXPECT_TRUE(cvsAfter[k].x == cvsBefore[k].x && cvsAfter[k].y == cvsBefore[k].y &&
                    cvsAfter[k].z == cvsBefore[k].z);
    for (unsigned k = 0; k < knotsBefore.length(); ++k)
        EXPECT_EQ(knotsAfter[k], knotsBefore[k]);
}

TEST(PatternTessellationTest, SettingsTurnScaleAndFlipThePanel) {
    const Tessellated plain = tessellate(rectangleCurves(100, 50), {10, 5, 10, 5});
    // uOf and vOf compute the expected UV from a vertex's x and y. For the quarter turn, a vertex
    // at (100, 50) gets u = -50 and v = 100.
    struct Case {
        const char* name;
        Settings settings;
        double (*uOf)(double, double);
        double (*vOf)(double, double);
    };
    // In the last case x = 100 gives u = 0.0001, far above the 1e-9 tolerance, so a scale left at
    // zero would be noticed.
    const Case cases[] = {
        {"quarter turn",
         {std::numbers::pi / 2},
         [](double, double y) { return -y; },
         [](double x, double) { return x; }},
        {"scales",
         {0.0, 2.0, 0.5},
         [](double x, double) { return 2 * x; },
         [](double, double y) { return 0.5 * y; }},
        {"zero and negative scales become 1e-6",
         {0.0, 0.0, -3.0},
         [](double x, double) { return 1e-6 * x; },
         [](double, double y) { return 1e-6 * y; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Tessellated panel = tessellate(rectangleCurves(100, 50), {10, 5, 10, 5}, c.settings);
        ASSERT_TRUE(panel.ok);
        // UV settings must not move the mesh. The points stay identical to the plain panel's, so
        // they can serve as input for the expected UVs.
        EXPECT_EQ(panel.stitcher.points, plain.stitcher.points);
        for (int id = 0; id < panel.stitcher.vertexCount(); ++id) {
            const MPoint p = vertex(panel.stitcher, id);
            EXPECT_NEAR(panel.stitcher.u[id], c.uOf(p.x, p.y), 1e-9);
            EXPECT_NEAR(panel.stitcher.v[id], c.vOf(p.x, p.y), 1e-9);
        }
    }
    Settings flip;
    flip.flipNormal = 1;
    const Tessellated flipped = tessellate(rectangleCurves(100, 50), {10, 5, 10, 5}, flip);
    ASSERT_EQ(flipped.stitcher.triangles.size(), plain.stitcher.triangles.size());
    // Flipping keeps the first corner and swaps the other two, so (0, 1, 2) becomes (0, 2, 1) and
    // the normal turns over.
    for (std::size_t t = 0; t < plain.stitcher.triangles.size(); t += 3) {
        EXPECT_EQ(flipped.stitcher.triangles[t], plain.stitcher.triangles[t]);
        EXPECT_EQ(flipped.stitcher.triangles[t + 1], plain.stitcher.triangles[t + 2]);
        EXPECT_EQ(flipped.stitcher.triangles[t + 2], plain.stitcher.triangles[t + 1]);
    }
}

TEST(PatternTessellationTest, OneClosedCurveAndRepeatedRunsGiveTheSameBits) {
    // The last point repeats the first, so one curve closes the outline by itself. Its 8 segments
    // need 8 vertices, and the id list ends on 0 again, not on a ninth id.
    std::vector<MPoint> square{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    MObjectArray closed;
    closed.append(polylineCurve(square));
    const Tessellated panel = tessellate(closed, {8});
    ASSERT_TRUE(panel.ok);
    EXPECT_EQ(panel.stitcher.curveVertices[0], (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0}));
    const Tessellated again = tessellate(closed, {8});
    EXPECT_EQ(again.stitcher.points, panel.stitcher.points);
    EXPECT_EQ(again.stitcher.triangles, panel.stitcher.triangles);
}

TEST(PatternTessellationTest, DegenerateOutlineTessellatesWithoutTriangles) {
    // Each curve starts and ends at (1, 2, 3), so the outline has no area. That is accepted input:
    // one vertex per segment remains and no triangle is made.
    MObjectArray points;
    for (int k = 0; k < 3; ++k)
        points.append(polylineCurve({{1, 2, 3}, {1, 2, 3}}));
    const Tessellated panel = tessellate(points, {1, 1, 1});
    EXPECT_TRUE(panel.ok);
    EXPECT_EQ(panel.stitcher.triangleCount, 0);
    EXPECT_EQ(panel.stitcher.vertexCount(), 3);
}

TEST(PatternTessellationTest, RefusesInvalidInput) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        MObjectArray curves;
        std::vector<int> counts;
        Settings settings;
    };
    // A rectangle has four curves, so three counts fall short. A finite negative scale is raised
    // to 1e-6, but an infinite one is refused whatever its sign.
    const Case cases[] = {
        {"no curve", MObjectArray(), {}, {}},
        {"fewer counts than curves", rectangleCurves(1, 1), {1, 1, 1}, {}},
        {"a count of 0", rectangleCurves(1, 1), {1, 0, 1, 1}, {}},
        {"negative count", rectangleCurves(1, 1), {1, -4, 1, 1}, {}},
        {"angle not a number", rectangleCurves(1, 1), {1, 1, 1, 1}, {nan}},
        {"infinite scale", rectangleCurves(1, 1), {1, 1, 1, 1}, {0.0, inf}},
        {"negative infinite scale", rectangleCurves(1, 1), {1, 1, 1, 1}, {0.0, 1.0, -inf}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(tessellate(c.curves, c.counts, c.settings).ok) << c.name;
}

} // namespace
