/*
 * Draws a test locator into a capture and compares the recorded primitives, colours and GL state
 * with values worked out by hand. The fixture places one locator of size 0.5 at (1, 2), and the
 * tests draw it in a given display status or in the one its selection implies. Primitive vertices
 * are compared in world space, text positions and the bounding box in the locator's own space.
 * Captures of bare view calls check that the recorder itself notices unbalanced drawing.
 */
#include "GeoScene.h"

#include <maya/M3dView.h>
#include <maya/MDagPath.h>
#include <maya/MFnDagNode.h>
#include <maya/MGlobal.h>
#include <maya/MSelectionList.h>

#include <wfhost/DrawCapture.h>

#include <GL/gl.h>

namespace {

using Kind = wfhost::DrawnPrimitive::Kind;

// Holds the locator both as an object, for its own plugs, and as a path, which leads to the
// transform that places it and is what the drawing calls take.
class DrawingTest : public GeoScene {
protected:
    void SetUp() override {
        GeoScene::SetUp();
        // displayStatusOf answers from the active selection, so nothing selected earlier may
        // remain when the tests expect a dormant locator.
        MGlobal::clearSelectionList();
        locator = create("testLocator", "markerShape");
        MDagPath::getAPathTo(locator, path);
        // The offsets differ in x and y, so a swapped axis would show in the expected corners.
        plug(path.transform(), "translateX").setValue(1.0);
        plug(path.transform(), "translateY").setValue(2.0);
        plug(locator, "size").setValue(0.5);
    }

    // Checks that drawing left GL as it found it: no error, and each push or begin matched by its
    // pop or end. The casts keep the comparison between unsigned values.
    static void expectClean(const wfhost::DrawCapture& capture) {
        EXPECT_EQ(capture.glError, static_cast<unsigned>(GL_NO_ERROR));
        EXPECT_TRUE(capture.attributesBalanced);
        EXPECT_TRUE(capture.matricesBalanced);
        EXPECT_TRUE(capture.beginEndBalanced);
        EXPECT_TRUE(capture.complete);
    }

    // Compares red, green and blue of each vertex and leaves alpha out. A capture without
    // primitives passes with nothing compared, so the counts checked beside it are what show that
    // something was drawn.
    static void expectColour(const wfhost::DrawCapture& capture, const MColor& colour) {
        for (const auto& primitive : capture.primitives) {
            for (const auto& vertex : primitive.vertices) {
                EXPECT_NEAR(vertex.color.r, colour.r, 1e-6);
                EXPECT_NEAR(vertex.color.g, colour.g, 1e-6);
                EXPECT_NEAR(vertex.color.b, colour.b, 1e-6);
            }
        }
    }

    MObject locator;
    MDagPath path;
};

TEST_F(DrawingTest, ALocatorDrawsItsPrimitivesInWorldSpace) {
    const auto capture = wfhost::drawLocator(path, M3dView::kDormant);
    expectClean(capture);
    const auto lines = capture.ofKind(Kind::Line);
    ASSERT_EQ(lines.size(), 4u) << "a strip of five points has four sides";
    // The centre (1, 2) plus or minus the size 0.5 gives x from 0.5 to 1.5 and y from 1.5 to 2.5.
    // The local corner (-0.5, -0.5) thus lands on (0.5, 1.5).
    const MPoint corners[] = {{0.5, 1.5, 0}, {1.5, 1.5, 0}, {1.5, 2.5, 0}, {0.5, 2.5, 0}};
    // The modulo wraps the last side back to the first corner: side 3 must end at corners[0],
    // which proves the strip is closed.
    for (int side = 0; side < 4; ++side) {
        EXPECT_NEAR(lines[side].vertices[0].position.distanceTo(corners[side]), 0.0, 1e-4) << side;
        EXPECT_NEAR(lines[side].vertices[1].position.distanceTo(corners[(side + 1) % 4]), 0.0, 1e-4) << side;
    }
    const auto points = capture.ofKind(Kind::Point);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].vertices[0].position.distanceTo(MPoint(1, 2, 0)), 0.0, 1e-4);
    const auto raster = capture.ofKind(Kind::RasterPosition);
    ASSERT_EQ(raster.size(), 1u);
    EXPECT_NEAR(raster[0].vertices[0].position.distanceTo(MPoint(1, 2.75, 0)), 0.0, 1e-4);
    ASSERT_EQ(capture.texts.size(), 1u);
    EXPECT_EQ(capture.texts[0].text, "testLocator");
    // The text keeps its local position of 0.75 above the origin, while the raster position above
    // has the translation added: 2 + 0.75 = 2.75.
    EXPECT_EQ(capture.texts[0].position, MPoint(0, 0.75, 0));
    expectColour(capture, MColor(0.0f, 0.6f, 0.2f));
}

TEST_F(DrawingTest, ALocatorIsYellowWhenActiveOrLead) {
    for (const auto status : {M3dView::kActive, M3dView::kLead}) {
        const auto capture = wfhost::drawLocator(path, status);
        expectClean(capture);
        EXPECT_EQ(capture.ofKind(Kind::Line).size(), 4u);
        expectColour(capture, MColor(1.0f, 1.0f, 0.0f));
    }
    // A status passed to drawLocator applies to that drawing alone and leaves the selection
    // untouched, so the locator still counts as dormant.
    EXPECT_EQ(wfhost::displayStatusOf(path), M3dView::kDormant);
    const MObject other = create("testLocator", "otherShape");
    MSelectionList selection;
    // Order matters here: the item added last becomes the lead, and the one before it is merely
    // active.
    selection.add(path.transform());
    selection.add(other);
    MGlobal::setActiveSelectionList(selection);
    EXPECT_EQ(wfhost::displayStatusOf(path), M3dView::kActive) << "its transform is selected";
    MDagPath otherPath;
    MDagPath::getAPathTo(other, otherPath);
    EXPECT_EQ(wfhost::displayStatusOf(otherPath), M3dView::kLead);
    // Without a status argument the drawing takes it from the selection, so the active locator
    // comes out yellow.
    expectColour(wfhost::drawLocator(path), MColor(1.0f, 1.0f, 0.0f));
}

TEST_F(DrawingTest, TheCaptureCatchesGLErrorsAndUnbalancedStacks) {
    plug(locator, "sloppy").setValue(true);
    const auto sloppy = wfhost::drawLocator(path, M3dView::kDormant);
    EXPECT_EQ(sloppy.glError, static_cast<unsigned>(GL_INVALID_OPERATION)) << "glEnd without glBegin";
    EXPECT_FALSE(sloppy.attributesBalanced) << "glPushAttrib without glPopAttrib";
    plug(locator, "sloppy").setValue(false);
    // A clean capture right after the sloppy one shows that neither the GL error nor the leftover
    // attribute entry carries over.
    expectClean(wfhost::drawLocator(path, M3dView::kDormant));

    M3dView view;
    const auto unended = wfhost::captureDrawing([&] { view.beginGL(); });
    EXPECT_FALSE(unended.beginEndBalanced);
    EXPECT_TRUE(wfhost::captureDrawing([&] {
                    view.beginGL();
                    view.setDrawColor(1, M3dView::kActiveColors);
                    glBegin(GL_POINTS);
                    glVertex3d(0, 0, 0);
                    glEnd();
                    view.endGL();
                }).beginEndBalanced);
    // The first capture left a beginGL open, yet this endGL must still fail, so an open begin does
    // not outlive its capture.
    EXPECT_FALSE(view.endGL()) << "an endGL without a beginGL";
}

TEST_F(DrawingTest, ABoundedLocatorGivesItsBox) {
    // The box ignores the transform: size 0.5 gives -0.5 to 0.5 around the local origin, not
    // around (1, 2), and the flat drawing gives no depth.
    const MBoundingBox box = MFnDagNode(path).boundingBox();
    EXPECT_EQ(box.min(), MPoint(-0.5, -0.5, 0));
    EXPECT_EQ(box.max(), MPoint(0.5, 0.5, 0));
}

} // namespace
