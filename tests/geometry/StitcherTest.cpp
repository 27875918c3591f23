/*
 * Exercises the stitcher on unit squares small enough to trace by hand: collecting boundary
 * triangles, joining pieces and sewing seams. squarePanel() fills one panel, twoSquares() joins
 * two with addPiece(), and addCurve() adds the extra curves some seams need. sewSeam() returns 0
 * when the curves are joined in the same direction, 1 when the second is walked backwards, and -1
 * when it refuses. Curves must be in place before collectBoundaryTriangles() runs, because the
 * slots of curveTriangles follow their segments.
 */
#include "geometry/wfStitcher.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A unit square in the plane z = 0 at x offset `x`: corners 0 (x, 0), 1 (x + 1, 0), 2 (x + 1, 1),
// 3 (x, 1); triangles (0, 1, 2) and (0, 2, 3); four curves, one per side, counter-clockwise.
wfStitcher squarePanel(double x, int patternId) {
    wfStitcher panel;
    panel.points = {x, 0, 0, x + 1, 0, 0, x + 1, 1, 0, x, 1, 0};
    panel.u = {0, 1, 1, 0};
    panel.v = {0, 0, 1, 1};
    panel.triangles = {0, 1, 2, 0, 2, 3};
    panel.faceCounts = {3, 3};
    panel.trianglePatterns = {patternId, patternId};
    panel.triangleCount = 2;
    panel.setCurveCount(4);
    // The first three sides are the ascending ranges {0, 1}, {1, 2} and {2, 3}.
    for (unsigned side = 0; side < 3; ++side)
        panel.appendCurveVertices(side, side, side + 1);
    // The closing side is {3, 0}. It is appended as two single vertices, since a range from 3 to 0
    // would count as empty and be ignored.
    panel.appendCurveVertices(3, 3, 3);
    panel.appendCurveVertices(3, 0, 0);
    panel.collectBoundaryTriangles();
    return panel;
}

// Two squares side by side, 1 apart: vertices 0-3 and 4-7, triangles 0-1 and 2-3, curves 0-3 and 4-7.
wfStitcher twoSquares() {
    wfStitcher garment = squarePanel(0.0, 0);
    // The offset of 2 leaves a gap from x = 1 to x = 2, so welding the facing sides has to move
    // vertices.
    garment.addPiece(squarePanel(2.0, 1));
    return garment;
}

// Appends a curve with the given vertices and triangle slots and returns its index. The vertices
// are not checked, which lets tests feed sewSeam() bad ids.
int addCurve(wfStitcher& stitcher, const std::vector<int>& vertices, const std::vector<int>& slots) {
    stitcher.setCurveCount(stitcher.curveCount + 1);
    stitcher.curveVertices.back() = vertices;
    stitcher.curveTriangles.back() = slots;
    return stitcher.curveCount - 1;
}

// Compares member by member, so that a failure names the data that differs.
void expectSame(const wfStitcher& a, const wfStitcher& b) {
    EXPECT_EQ(a.curveCount, b.curveCount);
    EXPECT_EQ(a.maxBoundaryVertex, b.maxBoundaryVertex);
    EXPECT_EQ(a.weldPairs, b.weldPairs);
    EXPECT_EQ(a.boundaryTriangles, b.boundaryTriangles);
    EXPECT_EQ(a.curveVertices, b.curveVertices);
    EXPECT_EQ(a.curveTriangles, b.curveTriangles);
    EXPECT_EQ(a.seamFacePairs, b.seamFacePairs);
    EXPECT_EQ(a.seamValues, b.seamValues);
    EXPECT_EQ(a.triangleCount, b.triangleCount);
    EXPECT_EQ(a.points, b.points);
    EXPECT_EQ(a.triangles, b.triangles);
    EXPECT_EQ(a.u, b.u);
    EXPECT_EQ(a.v, b.v);
    EXPECT_EQ(a.trianglePatterns, b.trianglePatterns);
}

TEST(StitcherTest, CollectsOneTrianglePerOutlineSegmentAndMarksMissingOnes) {
    const wfStitcher panel = squarePanel(0.0, 0);
    EXPECT_EQ(panel.boundaryTriangles, (std::vector<int>{0, 1}));
    // Sides 0-1 and 1-2 belong to triangle 0, sides 2-3 and 3-0 to triangle 1. The diagonal 0-2 is
    // no outline segment and gets no slot.
    EXPECT_EQ(panel.curveTriangles, (std::vector<std::vector<int>>{{0}, {0}, {1}, {1}}));

    wfStitcher repeated = squarePanel(0.0, 0);
    repeated.curveVertices[0] = {0, 0, 1}; // a repeated sample: its segment lies on no triangle
    repeated.collectBoundaryTriangles();
    EXPECT_EQ(repeated.curveTriangles[0], (std::vector<int>{wfStitcher::kNoTriangle, 0}));

    wfStitcher noOutline = squarePanel(0.0, 0);
    // -1 means that there is no boundary vertex. No boundary triangle is collected then, yet each
    // curve still gets one marked slot per segment.
    noOutline.maxBoundaryVertex = -1;
    noOutline.collectBoundaryTriangles();
    EXPECT_TRUE(noOutline.boundaryTriangles.empty());
    EXPECT_EQ(noOutline.curveTriangles[0], (std::vector<int>{wfStitcher::kNoTriangle}));
}

TEST(StitcherTest, AppendCurveVerticesIgnoresMissingCurvesAndEmptyRanges) {
    wfStitcher stitcher;
    stitcher.setCurveCount(1);
    // With one curve, index 1 does not exist, and the range 4 to 3 is empty. Neither call may
    // touch maxBoundaryVertex.
    stitcher.appendCurveVertices(1, 0, 3);
    stitcher.appendCurveVertices(0, 4, 3);
    EXPECT_TRUE(stitcher.curveVertices[0].empty());
    EXPECT_EQ(stitcher.maxBoundaryVertex, -1);
    stitcher.appendCurveVertices(0, 2, 4);
    EXPECT_EQ(stitcher.curveVertices[0], (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(stitcher.maxBoundaryVertex, 4);
}

TEST(StitcherTest, AddPieceNumbersTheNewPieceAfterTheExistingOne) {
    wfStitcher piece = squarePanel(2.0, 7);
    // The marker must survive the renumbering: shifted by the 2 existing triangles it would look
    // like a real index.
    piece.curveTriangles[2][0] = wfStitcher::kNoTriangle;
    wfStitcher garment = squarePanel(0.0, 0);
    garment.addPiece(piece);
    EXPECT_EQ(garment.vertexCount(), 8);
    EXPECT_EQ(garment.triangleCount, 4);
    // The new piece's vertex ids move up by 4 and its triangle ids by 2, so its triangle (0, 2, 3)
    // becomes (4, 6, 7). The pattern id 7 is copied unchanged.
    EXPECT_EQ(garment.triangles, (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(garment.trianglePatterns, (std::vector<int>{0, 0, 7, 7}));
    EXPECT_EQ(garment.curveCount, 8);
    EXPECT_EQ(garment.curveVertices[7], (std::vector<int>{7, 4}));
    EXPECT_EQ(garment.curveTriangles[5], (std::vector<int>{2}));
    EXPECT_EQ(garment.curveTriangles[6], (std::vector<int>{wfStitcher::kNoTriangle}));
    EXPECT_EQ(garment.boundaryTriangles, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(garment.faceCounts.size(), 4u);
    EXPECT_EQ(garment.u.size(), 8u);
}

TEST(StitcherTest, DirectionComesFromSharedEndsThenGeometryAndInvertReversesIt) {
    // Vertices: 0 (0,0), 1 (1,0), 2 (1,1), 3 (0,1), 4 (2,0), 5 (3,0), 6 (3,1), 7 (2,1).
    struct Case {
        const char* name;
        std::vector<int> a, b;
        int invert;
        int expected;
    };
    // A shared end decides first: in {4, 7} and {5, 4} vertex 4 must meet itself, so the second
    // curve is reversed. Without one, the directions decide: 1 -> 2 points up and 7 -> 4 down,
    // giving 1, and right angles count as the same way. In the last case inverting pairs 1 with 4
    // and 2 with 1, which would merge corners 1 and 2 of triangle 0.
    const Case cases[] = {
        {"shared first vertex, geometry against", {1, 2}, {1, 4}, 0, 0},
        {"shared last vertex, geometry against", {5, 6}, {2, 6}, 0, 0},
        {"first of a is last of b", {4, 7}, {5, 4}, 0, 1},
        {"first of b is last of a", {1, 2}, {2, 7}, 0, 1},
        {"no shared end, pointing against each other", {1, 2}, {7, 4}, 0, 1},
        {"no shared end, same way", {1, 2}, {4, 7}, 0, 0},
        {"no shared end, at right angles", {1, 2}, {4, 5}, 0, 0},
        {"inverted: against each other", {1, 2}, {7, 4}, 1, 0},
        {"inverted: same way", {1, 2}, {4, 7}, 1, 1},
        {"inverted: at right angles", {1, 2}, {4, 5}, 1, 1},
        {"inverted: shared first vertex would fold a triangle", {1, 2}, {1, 4}, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh garment because a successful seam changes it.
        wfStitcher garment = twoSquares();
        const int a = addCurve(garment, c.a, {-1});
        const int b = addCurve(garment, c.b, {-1});
        EXPECT_EQ(garment.sewSeam(a, b, c.invert, 0.0), c.expected);
    }
}

TEST(StitcherTest, SewingWeldsAtMidpointsAndRecordsFacePairs) {
    wfStitcher garment = twoSquares();
    // Right side of the first square (1 -> 2) onto the left side of the second (7 -> 4): opposite ways.
    ASSERT_EQ(garment.sewSeam(1, 7, 0, 0.25), 1);
    // The pairs are (removed, kept), following the second curve: 7 goes into 2 and 4 into 1. The
    // first curve's vertices survive.
    EXPECT_EQ(garment.weldPairs, (std::vector<int>{7, 2, 4, 1}));
    for (const auto [removed, kept] : {std::pair{7, 2}, std::pair{4, 1}})
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(garment.points[3 * removed + axis], garment.points[3 * kept + axis]);
    // Vertex 1 at x = 1 and vertex 4 at x = 2 meet halfway, at 1.5. The removed vertices stay in
    // the array at the same place, so no other id shifts.
    EXPECT_EQ(garment.points[3 * 1], 1.5);
    EXPECT_EQ(garment.points[3 * 2 + 1], 1.0);
    for (const int corner : garment.triangles)
        EXPECT_TRUE(corner != 4 && corner != 7);
    EXPECT_EQ(garment.curveVertices[7], (std::vector<int>{2, 1}));
    // Segment 1-2 borders triangle 0 and segment 7-4 borders triangle 3, so the seam records that
    // pair with the given value.
    EXPECT_EQ(garment.seamFacePairs, (std::vector<int>{0, 3}));
    EXPECT_EQ(garment.seamValues, (std::vector<double>{0.25}));
    // The neighbours of the sewn curve now end at the kept vertices.
    EXPECT_EQ(garment.curveVertices[4], (std::vector<int>{1, 5}));
    EXPECT_EQ(garment.curveVertices[6], (std::vector<int>{6, 2}));
}

TEST(StitcherTest, SeamOfOneVertexWeldsWithoutFacePairsAndMissingSlotsAddNone) {
    wfStitcher garment = twoSquares();
    // A curve of one vertex has no segment, so nothing can be paired, but the vertices still weld.
    const int a = addCurve(garment, {2}, {});
    const int b = addCurve(garment, {4}, {});
    EXPECT_EQ(garment.sewSeam(a, b, 0, 1.0), 0);
    EXPECT_EQ(garment.weldPairs, (std::vector<int>{4, 2}));
    EXPECT_TRUE(garment.seamFacePairs.empty());

    wfStitcher gap = twoSquares();
    // A marked slot suppresses just the face pair. Both vertex pairs are still welded, which gives
    // four entries.
    gap.curveTriangles[1][0] = wfStitcher::kNoTriangle;
    EXPECT_EQ(gap.sewSeam(1, 7, 0, 1.0), 1);
    EXPECT_TRUE(gap.seamFacePairs.empty());
    EXPECT_EQ(gap.weldPairs.size(), 4u);
}

TEST(StitcherTest, RefusedSeamsLeaveEverythingAsItWas) {
    struct Case {
        const char* name;
        std::vector<int> a, b; // empty: use curves 1 and 7 with the indices below
        int first, second;
    };
    // The ids end at 7 and so do the curve indices, so 8 is past the end for both. In the second
    // case 1 would merge with 2, both corners of triangle 0.
    const Case cases[] = {
        {"different lengths", {1, 2}, {7, 6, 4}, -1, -1},
        {"weld inside one triangle", {0, 1}, {2, 3}, -1, -1},
        {"empty curves", {}, {}, -1, -1},
        {"vertex that does not exist", {1, 2}, {7, 8}, -1, -1},
        {"negative vertex", {1, -2}, {7, 4}, -1, -1},
        {"negative curve", {}, {}, -1, 7},
        {"curve past the end", {}, {}, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wfStitcher garment = twoSquares();
        int first = c.first, second = c.second;
        // Only when both indices are -1 are a and b added as new curves. The "negative curve" case
        // has a single -1, which has to reach sewSeam() unchanged.
        if (first == -1 && second == -1) {
            first = addCurve(garment, c.a, {});
            second = addCurve(garment, c.b, {});
        }
        // Copied after the curves are added, so that they do not count as changes made by the
        // refused seam.
        const wfStitcher before = garment;
        EXPECT_EQ(garment.sewSeam(first, second, 0, 1.0), -1);
        expectSame(garment, before);
    }
}

} // namespace
