// The button constraint node: its binding to a triangle, its translation and rotation, and its drawing.
#include "ConstraintScene.h"

#include "nodes/constraints/ButtonFrame.h"
#include "tests/host/MeshFixtures.h"

#include <maya/MAngle.h>
#include <maya/MDGContext.h>
#include <maya/MPxLocatorNode.h>

#include <wfhost/DrawCapture.h>

#include <GL/gl.h>

#include <cmath>
#include <limits>

namespace {

using Kind = wfhost::DrawnPrimitive::Kind;

// Two triangles side by side: (0, 1, 2) at the origin and (1, 3, 2) beyond it.
MObject twoTriangles() {
    // Both triangles wind the same way and share the edge between vertices 1 and 2. Their centres
    // are (1/3, 1/3, 0) and (2/3, 2/3, 0), so a translation tells which one the button is bound
    // to.
    return makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 3, 2}});
}

// The mesh shape feeds the button through a connection, so setting inMesh on the shape makes the
// button's outputs stale and the next read computes them again.
class ButtonConstraintTest : public ConstraintScene {
protected:
    void SetUp() override {
        ConstraintScene::SetUp();
        // UI units are shared by the whole process, and the expected rotations are in degrees.
        MAngle::setUIUnit(MAngle::kDegrees);
        shape = create("mesh", "garmentShape");
        ASSERT_TRUE(plug(shape, "inMesh").setValue(twoTriangles()));
        button = create("wfButtonConstraintShape", "buttonShape");
        ASSERT_TRUE(wfhost::connectPlugs(plug(shape, "outMesh"), plug(button, "inputMesh")));
        setTriple(plug(button, "inputPosition"), {0.1, 0.2, 0.5});
    }
    // All three ids are -1 until the button is bound. Reading them does not bind it, which the
    // test of another evaluation time relies on.
    std::vector<int> boundIds() const {
        return {plug(button, "vertexIndex1").asInt(), plug(button, "vertexIndex2").asInt(),
                plug(button, "vertexIndex3").asInt()};
    }

    MObject shape;
    MObject button;
};

TEST_F(ButtonConstraintTest, RidesOnTheTriangleClosestToItsPosition) {
    ASSERT_TRUE(plug(button, "referenceEdge").setValue(1));
    EXPECT_TRUE(triple(plug(button, "outTranslate")).isEquivalent(MVector(1.0 / 3, 1.0 / 3, 0), 1e-15));
    // With reference edge 1 the button's y axis is the triangle's normal, world z, and its z axis
    // runs from vertex 1 to vertex 2, along (-1, 1, 0). Turning 90 degrees about x and then -135
    // about z gives just that.
    EXPECT_TRUE(triple(plug(button, "outRotate")).isEquivalent(MVector(90, 0, -135), 1e-12));
    EXPECT_EQ(boundIds(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(errors().empty());
}

// Once bound, the button stays with its triangle wherever the position goes, until an id is made negative.
TEST_F(ButtonConstraintTest, BindsOnceAndAgainOnlyWhenAnIdIsNegative) {
    // This read is made for its effect: it binds the button to the first triangle before the
    // position moves.
    triple(plug(button, "outTranslate"));
    setTriple(plug(button, "inputPosition"), {0.9, 0.9, 0});
    ASSERT_TRUE(plug(shape, "inMesh").setValue(twoTriangles()));
    EXPECT_TRUE(triple(plug(button, "outTranslate")).isEquivalent(MVector(1.0 / 3, 1.0 / 3, 0), 1e-15));
    EXPECT_EQ(boundIds(), (std::vector<int>{0, 1, 2}));
    // One negative id is enough to choose all three again. It is set before the mesh, so the
    // computation that the new mesh causes already sees it.
    ASSERT_TRUE(plug(button, "vertexIndex2").setValue(-1));
    ASSERT_TRUE(plug(shape, "inMesh").setValue(twoTriangles()));
    EXPECT_TRUE(triple(plug(button, "outTranslate")).isEquivalent(MVector(2.0 / 3, 2.0 / 3, 0), 1e-15));
    EXPECT_EQ(boundIds(), (std::vector<int>{1, 3, 2}));
}

// At (0.9, 0.9) the button binds to vertices 1, 3 and 2. The smaller mesh has no vertex 3, and as
// no id is negative the node reports an error and does not bind again.
TEST_F(ButtonConstraintTest, AShrunkMeshGivesIllegalVertexIndices) {
    ASSERT_TRUE(plug(button, "inputPosition").child(0).setValue(0.9));
    ASSERT_TRUE(plug(button, "inputPosition").child(1).setValue(0.9));
    triple(plug(button, "outTranslate"));
    ASSERT_TRUE(plug(shape, "inMesh").setValue(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}})));
    MStatus status;
    plug(button, "outRotate").asMObject(MDGContext::fsNormal, &status);
    EXPECT_FALSE(status);
    EXPECT_EQ(errors(), std::vector<std::string>{"buttonShape: illegal vertex indices"});
}

TEST_F(ButtonConstraintTest, APositionThatIsNotANumberBindsToNothing) {
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        wfhost::clearMessages();
        ASSERT_TRUE(plug(button, "inputPosition").child(1).setValue(bad));
        // The mesh is set again so that each bad value gets a computation of its own. The ids stay
        // at -1 after a failure, so every round starts unbound.
        ASSERT_TRUE(plug(shape, "inMesh").setValue(twoTriangles()));
        MStatus status;
        plug(button, "outTranslate").child(0).asDouble(MDGContext::fsNormal, &status);
        EXPECT_FALSE(status) << bad;
        EXPECT_EQ(errors(), std::vector<std::string>{"buttonShape: getClosestPoint  failed"}) << bad;
        EXPECT_EQ(boundIds(), (std::vector<int>{-1, -1, -1}));
    }
}

// A sub-frame binds for itself; the ids are kept only by the normal context.
TEST_F(ButtonConstraintTest, AnEvaluationAtAnotherTimeWritesNoIds) {
    MStatus status;
    plug(button, "outTranslate").child(0).asDouble(MDGContext(MTime(4.0)), &status);
    EXPECT_TRUE(status);
    EXPECT_EQ(boundIds(), (std::vector<int>{-1, -1, -1}));
    // The same read in the normal context does store the ids.
    triple(plug(button, "outTranslate"));
    EXPECT_EQ(boundIds(), (std::vector<int>{0, 1, 2}));
}

TEST_F(ButtonConstraintTest, OutputsAreInTheUserInterfaceUnits) {
    // This binds the button while the units are still centimetres, so the later change of units
    // affects only the outputs: 1/3 cm becomes 1/300 m.
    triple(plug(button, "outTranslate"));
    MDistance::setUIUnit(MDistance::kMeters);
    MAngle::setUIUnit(MAngle::kRadians);
    ASSERT_TRUE(plug(button, "referenceEdge").setValue(1));
    ASSERT_TRUE(plug(shape, "inMesh").setValue(twoTriangles()));
    EXPECT_TRUE(triple(plug(button, "outTranslate")).isEquivalent(MVector(1.0 / 300, 1.0 / 300, 0), 1e-15));
    EXPECT_TRUE(triple(plug(button, "outRotate")).isEquivalent(MVector(M_PI / 2, 0, -0.75 * M_PI), 1e-12));
    // Later tests in the same process expect centimetres and degrees.
    MDistance::setUIUnit(MDistance::kCentimeters);
    MAngle::setUIUnit(MAngle::kDegrees);
}

// The value 7 names no edge and must act like the first one, as the last check confirms.
TEST(ButtonFrameTest, EachReferenceEdgeGivesAnOrthonormalFrame) {
    const Vector3 p1{0.2, 0.1, 0.3};
    const Vector3 p2{1.5, -0.2, 0.4};
    const Vector3 p3{0.1, 2.0, -0.5};
    for (const auto edge : {weftrix::ReferenceEdge::First, weftrix::ReferenceEdge::Second,
                            weftrix::ReferenceEdge::Third, static_cast<weftrix::ReferenceEdge>(7)}) {
        const weftrix::ButtonFrame frame = weftrix::buttonFrame(p1, p2, p3, edge);
        ASSERT_TRUE(frame.oriented);
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                // Each axis has length 1 and is at right angles to the other two, which makes the
                // table of dot products the identity.
                EXPECT_NEAR(dot(frame.axes[a], frame.axes[b]), a == b ? 1.0 : 0.0, 1e-15);
            }
        }
        EXPECT_NEAR(dot(frame.axes[1], p2 - p1), 0.0, 1e-15) << "y is the triangle's normal";
    }
    EXPECT_EQ(weftrix::buttonFrame(p1, p2, p3, static_cast<weftrix::ReferenceEdge>(7)).axes[2].x,
              weftrix::buttonFrame(p1, p2, p3, weftrix::ReferenceEdge::First).axes[2].x);
}

// A triangle without area has no orientation: the button keeps the rotation (0, 0, 0), not a NaN.
TEST_F(ButtonConstraintTest, ATriangleWithoutAreaGivesNoRotation) {
    // The empty braces pass the reference edge with value 0.
    const weftrix::ButtonFrame flat = weftrix::buttonFrame({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {});
    EXPECT_FALSE(flat.oriented);
    EXPECT_FALSE(weftrix::buttonFrame({1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {}).oriented);
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(weftrix::buttonFrame({bad, 0, 0}, {1, 0, 0}, {0, 1, 0}, {}).oriented) << bad;
    }
    triple(plug(button, "outTranslate"));
    // The button is already bound to vertices 0, 1 and 2. In the new mesh vertex 2 lies on vertex
    // 0, so those three have no area although both faces do. The translation is still their
    // average, (1/3, 0, 0).
    ASSERT_TRUE(
        plug(shape, "inMesh")
            .setValue(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 1, 0}}, {{0, 1, 3}, {1, 3, 2}})));
    EXPECT_EQ(triple(plug(button, "outRotate")), MVector(0, 0, 0));
    EXPECT_TRUE(triple(plug(button, "outTranslate")).isEquivalent(MVector(1.0 / 3, 0, 0), 1e-15));
}

TEST_F(ButtonConstraintTest, DrawsItsIconAtItsOwnOriginAndRestoresTheColour) {
    GLfloat colourAfter[4] = {};
    const auto capture = wfhost::captureDrawing([&] {
        // This colour differs from both icon colours, so the check of colourAfter can tell a
        // restored colour from one the icon left behind.
        glColor4f(0.1f, 0.2f, 0.3f, 1.0f);
        M3dView view = M3dView::active3dView();
        static_cast<MPxLocatorNode*>(MFnDependencyNode(button).userNode())
            ->draw(view, pathOf(button), M3dView::kWireFrame, M3dView::kDormant);
        glGetFloatv(GL_CURRENT_COLOR, colourAfter);
    });
    EXPECT_EQ(capture.glError, static_cast<unsigned>(GL_NO_ERROR));
    EXPECT_TRUE(capture.attributesBalanced);
    EXPECT_TRUE(capture.ofKind(Kind::Point).empty());
    const auto lines = capture.ofKind(Kind::Line);
    // The count must hold before lines[0] is read. The icon starts at the origin although
    // inputPosition is (0.1, 0.2, 0.5), so draw adds no offset of its own.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].vertices[0].color, MColor(1, 0, 1));
    EXPECT_NEAR(lines[0].vertices[0].position.distanceTo(MPoint::origin), 0.0, 1e-4);
    EXPECT_FLOAT_EQ(colourAfter[2], 0.3f);
    EXPECT_EQ(wfhost::drawLocator(pathOf(button), M3dView::kActive).ofKind(Kind::Line)[0].vertices[0].color,
              MColor(1, 1, 0));
}

} // namespace
