// The point, line and plane constraint nodes: their targets, filters and drawing, through the host.
#include "ConstraintScene.h"

#include <wfhost/DrawCapture.h>

#include <GL/gl.h>

#include <cmath>
#include <limits>

namespace {

using Kind = wfhost::DrawnPrimitive::Kind;

// Tests here set input plugs and then read an output plug, which makes the host evaluate the node
// at that point. The order of sets and reads therefore matters: a read made before a change is
// what shows that the change reaches the output afterwards.
class ConstraintNodesTest : public ConstraintScene {
protected:
    // A node of the type holding three vertices at three positions.
    MObject constraint(const char* type) {
        // The three indices match the three positions in number, because the point constraint
        // refuses to compute when the two counts differ. Position 0, (1, 2, 3), is also the point
        // the line and plane draw through, so the drawing tests depend on it.
        const MObject node = create(type);
        setInts(plug(node, "vertexIndices"), {4, 0, 7});
        setVectors(plug(node, "initPositions"), {{1, 2, 3}, {-1, 0, 0.5}, {0, 0, 0}});
        return node;
    }
    // The size check comes first so that the loop cannot index past the end of `expected`.
    // ASSERT_EQ leaves this helper alone; the test that called it carries on.
    static void expectNear(const std::vector<MVector>& actual, const std::vector<MVector>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t k = 0; k < actual.size(); ++k) {
            EXPECT_TRUE(actual[k].isEquivalent(expected[k], 1e-14)) << k;
        }
    }
};

// The three types share the names of their index, position, matrix and target plugs, so one loop
// body can test them all. Their direction plugs have different long names and are not reached
// through this list.
constexpr const char* kTypes[] = {"wfPointConstraintShape", "wfLineConstraintShape",
                                  "wfPlaneConstraintShape"};

TEST_F(ConstraintNodesTest, TargetsAreTheInitialPositionsCarriedByTheMatrix) {
    for (const char* type : kTypes) {
        const MObject node = constraint(type);
        expectNear(vectors(plug(node, "outputPositions")), {{1, 2, 3}, {-1, 0, 0.5}, {0, 0, 0}});
        setMatrix(plug(node, "inputMatrix"), translation(1, 2, 3));
        // Each target is its initial position times the matrix: (-1, 0, 0.5) moved by (1, 2, 3)
        // gives (0, 2, 3.5). The read before the matrix was set had already computed the output,
        // so this one also shows that `inputMatrix` marks it for recomputing.
        expectNear(vectors(plug(node, "outputPositions")), {{2, 4, 6}, {0, 2, 3.5}, {1, 2, 3}});
        // The constraint's settings are the solver's: they change no output.
        ASSERT_TRUE(plug(node, "soft").setValue(true));
        ASSERT_TRUE(plug(node, "active").setValue(false));
        ASSERT_TRUE(plug(node, "stiffness").setValue(0.25));
        expectNear(vectors(plug(node, "outputPositions")), {{2, 4, 6}, {0, 2, 3.5}, {1, 2, 3}});
    }
}

// The point constraint pairs its targets with its vertices; the line and plane take them as given.
TEST_F(ConstraintNodesTest, OnlyThePointConstraintRefusesTargetsThatDoNotPairWithItsVertices) {
    for (const char* type : kTypes) {
        const MObject node = constraint(type);
        // This read computes three targets before the positions change. Without it the point
        // constraint would have no earlier result to keep when it refuses the next input.
        ASSERT_EQ(vectors(plug(node, "outputPositions")).size(), 3u);
        setVectors(plug(node, "initPositions"), {{5, 5, 5}, {6, 6, 6}});
        MStatus status;
        // The node now has three vertices and two positions. For the point constraint the status
        // reports the failure while the returned array still holds the three earlier targets.
        const std::vector<MVector> targets = vectors(plug(node, "outputPositions"), &status);
        if (std::string(type) == "wfPointConstraintShape") {
            EXPECT_FALSE(status);
            EXPECT_EQ(targets.size(), 3u) << "the last targets stay";
        } else {
            EXPECT_TRUE(status) << type;
            expectNear(targets, {{5, 5, 5}, {6, 6, 6}});
        }
        // With both arrays empty the counts agree again, zero with zero, so even the point
        // constraint succeeds and gives no targets. The counts differ between these two calls,
        // which does no harm because the output is not read until both are set.
        setInts(plug(node, "vertexIndices"), {});
        setVectors(plug(node, "initPositions"), {});
        EXPECT_TRUE(vectors(plug(node, "outputPositions"), &status).empty());
        EXPECT_TRUE(status) << type;
        // An array that was never set is not the same as one set to empty: this node fails where
        // the emptied one above succeeded.
        const MObject bare = create(type);
        vectors(plug(bare, "outputPositions"), &status);
        EXPECT_FALSE(status) << type << ": a node without positions has no targets";
    }
    // The refusals above are reported through the plug's status and must add nothing to the error
    // messages.
    EXPECT_TRUE(errors().empty());
}

TEST_F(ConstraintNodesTest, ThePointFilterHoldsInEveryDirection) {
    const MObject node = constraint("wfPointConstraintShape");
    setMatrix(plug(node, "inputMatrix"), translation(1, 2, 3));
    // A new MMatrix is the identity, so clearing three diagonal entries leaves just the 1 in the
    // last corner. That upper block turns any displacement into zero, and the translation set on
    // the node must not show up in the last row.
    MMatrix expected;
    expected[0][0] = expected[1][1] = expected[2][2] = 0.0;
    EXPECT_EQ(matrixOf(plug(node, "filterMatrix")), expected);
}

TEST_F(ConstraintNodesTest, LineAndPlaneFiltersFollowTheirDirectionAndMatrix) {
    const MObject line = constraint("wfLineConstraintShape");
    const MObject plane = constraint("wfPlaneConstraintShape");
    // The lengths 2 and 5 must drop out. The line's filter keeps the part of a motion along the
    // unit direction, here diag(1, 0, 0); the plane's removes the part along the unit normal, here
    // diag(1, 1, 0).
    setTriple(plug(line, "lineDirection"), {2, 0, 0});
    setTriple(plug(plane, "planeNormal"), {0, 0, 5});
    MMatrix lineFilter;
    lineFilter[1][1] = lineFilter[2][2] = 0.0;
    MMatrix planeFilter;
    planeFilter[2][2] = 0.0;
    EXPECT_EQ(matrixOf(plug(line, "filterMatrix")), lineFilter);
    EXPECT_EQ(matrixOf(plug(plane, "filterMatrix")), planeFilter);
    // A translation moves the targets, not the filter.
    setMatrix(plug(line, "inputMatrix"), translation(4, 5, 6));
    EXPECT_EQ(matrixOf(plug(line, "filterMatrix")), lineFilter);
    MMatrix scaleX;
    scaleX[0][0] = 2.0;
    setMatrix(plug(line, "inputMatrix"), scaleX);
    // The matrix carries (1, 1, 0) to (2, 1, 0), whose squared length is 5. The products of its
    // components divided by 5 give 4/5, 2/5 and 1/5, the 0.8, 0.4 and 0.2 expected below.
    setTriple(plug(line, "lineDirection"), {1, 1, 0});
    const MMatrix scaled = matrixOf(plug(line, "filterMatrix"));
    const double rows[4][4] = {{0.8, 0.4, 0, 0}, {0.4, 0.2, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}};
    EXPECT_TRUE(scaled.isEquivalent(MMatrix(rows), 1e-15));
    // A zero normal names no plane. The result is the zero block, which holds the vertices, and
    // not the identity that subtracting a zero normal's part would leave.
    setTriple(plug(plane, "planeNormal"), {0, 0, 0});
    MMatrix zero;
    zero[0][0] = zero[1][1] = zero[2][2] = 0.0;
    EXPECT_EQ(matrixOf(plug(plane, "filterMatrix")), zero);
    // Both name their direction "ldir".
    for (const MObject& node : {line, plane}) {
        MStatus status;
        MFnDependencyNode(node).findPlug("ldir", true, &status);
        EXPECT_TRUE(status);
    }
}

// A plane squashed along one axis keeps its held vertices on the squashed plane: the filter's free
// directions are the carried plane's own.
TEST_F(ConstraintNodesTest, APlaneFilterFreesTheCarriedPlaneUnderNonUniformScale) {
    const MObject plane = constraint("wfPlaneConstraintShape");
    setTriple(plug(plane, "planeNormal"), {1, 1, 0});
    MMatrix squash;
    squash[1][1] = 4.0;
    setMatrix(plug(plane, "inputMatrix"), squash);
    const MMatrix filter = matrixOf(plug(plane, "filterMatrix"));
    // Vectors are rows multiplied from the left, so the tangent (1, -1, 0) becomes (1, -4, 0).
    const MVector carriedTangent = MVector(1, -1, 0) * squash;
    const MVector filtered = carriedTangent * filter;
    EXPECT_TRUE(filtered.isEquivalent(carriedTangent, 1e-14)) << "a direction in the plane moves freely";
    // A normal is carried by the inverse transpose: (1, 1, 0) becomes (1, 1/4, 0), which is
    // parallel to (4, 1, 0) and perpendicular to the tangent (1, -4, 0). Carried like a tangent it
    // would be (1, 4, 0), no longer perpendicular, and the filter would cut into motion within the
    // plane.
    const MVector carriedNormal = MVector(4, 1, 0);
    EXPECT_NEAR((carriedNormal * filter).length(), 0.0, 1e-14) << "none across it";
}

// A direction that is not a number, or too long to square, holds the vertices in every direction.
TEST_F(ConstraintNodesTest, DirectionsThatAreNotNumbersGiveAFiniteFilter) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const char* type : {"wfLineConstraintShape", "wfPlaneConstraintShape"}) {
        const MObject node = constraint(type);
        // The last entry has finite components, but 1e300 squared is beyond the range of a double,
        // so its squared length overflows to infinity.
        for (const MVector& bad :
             {MVector(nan, 0, 0), MVector(0, inf, 0), MVector(0, 0, -inf), MVector(1e300, 1e300, 1e300)}) {
            // Both types answer to the short name "ldir", so the loop needs no separate plug name
            // for each.
            setTriple(plug(node, "ldir"), bad);
            const MMatrix filter = matrixOf(plug(node, "filterMatrix"));
            for (int row = 0; row < 4; ++row) {
                for (int column = 0; column < 4; ++column) {
                    EXPECT_TRUE(std::isfinite(filter[row][column])) << type << " " << bad.x << " " << bad.y;
                }
            }
        }
    }
}

TEST_F(ConstraintNodesTest, StiffnessStaysWithinZeroAndOneAndDampingAboveZero) {
    const MObject node = create("wfPointConstraintShape");
    // Setting a value outside the range still succeeds; the plug then reads back the nearest
    // bound, so 2 becomes 1 and -1 becomes 0.
    ASSERT_TRUE(plug(node, "stiffness").setValue(2.0));
    EXPECT_EQ(plug(node, "stiffness").asDouble(), 1.0);
    ASSERT_TRUE(plug(node, "stiffness").setValue(-1.0));
    EXPECT_EQ(plug(node, "stiffness").asDouble(), 0.0);
    // Damping has no bound at one, so 5 is kept. Its lower bound is zero itself.
    ASSERT_TRUE(plug(node, "damping").setValue(5.0));
    EXPECT_EQ(plug(node, "damping").asDouble(), 5.0);
    ASSERT_TRUE(plug(node, "damping").setValue(-1.0));
    EXPECT_EQ(plug(node, "damping").asDouble(), 0.0);
}

TEST_F(ConstraintNodesTest, AnUnselectedPointConstraintDrawsOnlyItsRedIcon) {
    const MObject node = constraint("wfPointConstraintShape");
    const auto dormant = wfhost::drawLocator(pathOf(node), M3dView::kDormant);
    EXPECT_EQ(dormant.glError, static_cast<unsigned>(GL_NO_ERROR));
    EXPECT_TRUE(dormant.attributesBalanced);
    EXPECT_TRUE(dormant.beginEndBalanced);
    EXPECT_TRUE(dormant.ofKind(Kind::Point).empty());
    const auto lines = dormant.ofKind(Kind::Line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].vertices[0].color, MColor(1, 0, 0));
    EXPECT_NEAR(lines[0].vertices[0].position.distanceTo(MPoint(1, 2, 3)), 0.0, 1e-4);
    // The first stroke of the icon starts at the first position and runs by (0.03, 0.09, 0) from
    // there.
    EXPECT_NEAR(lines[0].vertices[1].position.distanceTo(MPoint(1.03, 2.09, 3)), 0.0, 1e-4);
    // Selection adds a point for each of the three positions and turns both the points and the
    // icon yellow.
    const auto lead = wfhost::drawLocator(pathOf(node), M3dView::kLead);
    const auto points = lead.ofKind(Kind::Point);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].vertices[0].color, MColor(1, 1, 0));
    EXPECT_EQ(lead.ofKind(Kind::Line)[0].vertices[0].color, MColor(1, 1, 0));
}

// The line draws its direction at one length, the plane its normal as long as it is; one segment only,
// through the first position, in the node's colour.
TEST_F(ConstraintNodesTest, LineAndPlaneDrawOneSegmentThroughTheFirstPosition) {
    const struct {
        const char* type;
        const char* direction;
        MVector value;
        double halfLength;
        MColor colour;
    } cases[] = {
        {"wfLineConstraintShape", "lineDirection", {0, 0, 2}, 0.5, MColor(0, 1, 0)},
        {"wfLineConstraintShape", "lineDirection", {0, 0, 1}, 0.5, MColor(0, 1, 0)},
        {"wfPlaneConstraintShape", "planeNormal", {0, 0, 2}, 1.0, MColor(0, 0, 1)},
        {"wfPlaneConstraintShape", "planeNormal", {0, 0, 1}, 0.5, MColor(0, 0, 1)},
    };
    for (const auto& c : cases) {
        const MObject node = constraint(c.type);
        setTriple(plug(node, c.direction), c.value);
        setMatrix(plug(node, "inputMatrix"), translation(10, 0, 0)); // the drawing is in the node's space
        const auto dormant = wfhost::drawLocator(pathOf(node), M3dView::kDormant);
        EXPECT_TRUE(dormant.attributesBalanced);
        const auto lines = dormant.ofKind(Kind::Line);
        ASSERT_EQ(lines.size(), 1u) << c.type;
        EXPECT_NEAR(lines[0].vertices[0].position.distanceTo(MPoint(1, 2, 3 - c.halfLength)), 0.0, 1e-4);
        EXPECT_NEAR(lines[0].vertices[1].position.distanceTo(MPoint(1, 2, 3 + c.halfLength)), 0.0, 1e-4);
        EXPECT_EQ(lines[0].vertices[0].color, c.colour);
        EXPECT_TRUE(dormant.ofKind(Kind::Point).empty());
        EXPECT_EQ(wfhost::drawLocator(pathOf(node), M3dView::kActive).ofKind(Kind::Point).size(), 3u);
    }
    // Without positions the segment is still drawn, centred on the origin. Its start at x = -0.5
    // also pins the default direction to the x axis.
    const MObject empty = create("wfLineConstraintShape");
    const auto lines = wfhost::drawLocator(pathOf(empty), M3dView::kDormant).ofKind(Kind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].vertices[0].position.distanceTo(MPoint(-0.5, 0, 0)), 0.0, 1e-4) << "at the origin";
}

} // namespace
