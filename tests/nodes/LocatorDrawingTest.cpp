/*
 * Checks the locator drawing helpers without a visible window: drawing code runs inside
 * wfhost::captureDrawing, which hands back the primitives, the GL error and the balance of
 * attribute and begin/end calls for the tests to examine. One test walks the display statuses for
 * the selection rule and the colour, one follows the icon scale through changes of the UI unit,
 * and one looks at the GL state after a LocatorGLScope has closed.
 */
#include "nodes/constraints/LocatorDrawing.h"

#include <maya/MDistance.h>

#include <wfhost/DrawCapture.h>

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>

namespace {

using Kind = wfhost::DrawnPrimitive::Kind;

TEST(LocatorDrawingTest, OnlyActiveAndLeadCountAsSelected) {
    // Counts through the enum as integers, from kActive up to kNoStatus, so a status between the
    // two is covered without being listed.
    for (int status = M3dView::kActive; status <= M3dView::kNoStatus; ++status) {
        const bool selected = status == M3dView::kActive || status == M3dView::kLead;
        const auto displayStatus = static_cast<M3dView::DisplayStatus>(status);
        EXPECT_EQ(weftrix::isActiveOrLead(displayStatus), selected) << status;
        const MColor colour = weftrix::locatorColour(displayStatus, MColor(0, 1, 1));
        EXPECT_EQ(colour, selected ? MColor(1, 1, 0) : MColor(0, 1, 1)) << status;
    }
}

TEST(LocatorDrawingTest, IconsAreThreeHundredthsOfAUIUnit) {
    const std::array<MPoint, 3> icon{MPoint(0, 0, 0), MPoint(1, 3, 0), MPoint(-1, 3, 0)};
    const struct {
        MDistance::Unit unit;
        double scale;
    } cases[] = {
        {MDistance::kCentimeters, 0.03}, {MDistance::kMeters, 3.0}, {MDistance::kMillimeters, 0.003}};
    // The scale is 0.03 of one UI unit, in centimetres: a metre is 100 cm, giving 3.0, and a
    // millimetre is 0.1 cm, giving 0.003.
    for (const auto& c : cases) {
        MDistance::setUIUnit(c.unit);
        EXPECT_DOUBLE_EQ(weftrix::iconScale(), c.scale);
        const auto capture = wfhost::captureDrawing([&] { weftrix::drawIconStrip(icon, MPoint(1, 2, 3)); });
        const auto lines = capture.ofKind(Kind::Line);
        ASSERT_EQ(lines.size(), 2u);
        // Each icon point is scaled first and then moved to the given position: in centimetres (1,
        // 3, 0) becomes (0.03, 0.09, 0) and lands on (1.03, 2.09, 3).
        EXPECT_NEAR(lines[0].vertices[1].position.distanceTo(MPoint(1 + c.scale, 2 + 3 * c.scale, 3)), 0,
                    1e-4);
        EXPECT_NEAR(lines[1].vertices[1].position.distanceTo(MPoint(1 - c.scale, 2 + 3 * c.scale, 3)), 0,
                    1e-4);
    }
    // The UI unit is global to the process, so it is put back for the tests that follow.
    MDistance::setUIUnit(MDistance::kCentimeters);
}

TEST(LocatorDrawingTest, TheScopeRestoresColourAndPointSize) {
    M3dView view = M3dView::active3dView();
    GLfloat colourAfter[4] = {};
    GLfloat sizeAfter = 0.0f;
    const auto capture = wfhost::captureDrawing([&] {
        glColor4f(0.1f, 0.2f, 0.3f, 1.0f);
        glPointSize(5.0f);
        {
            weftrix::LocatorGLScope scope(view);
            view.setDrawColor(MColor(1, 1, 0));
            const std::array<MPoint, 2> points{MPoint(0, 0, 0), MPoint(1, 0, 0)};
            weftrix::drawPoints(points);
        }
        // The state is read after the inner block has ended, when the scope's destructor has run,
        // but still within the capture.
        glGetFloatv(GL_CURRENT_COLOR, colourAfter);
        glGetFloatv(GL_POINT_SIZE, &sizeAfter);
    });
    EXPECT_EQ(capture.glError, static_cast<unsigned>(GL_NO_ERROR));
    EXPECT_TRUE(capture.attributesBalanced);
    EXPECT_TRUE(capture.beginEndBalanced);
    EXPECT_EQ(capture.ofKind(Kind::Point).size(), 2u);
    // Blue is 0.3 before the scope and 0 in the colour set within it, so this component tells a
    // restored colour from a leaked one.
    EXPECT_FLOAT_EQ(colourAfter[2], 0.3f);
    EXPECT_FLOAT_EQ(sizeAfter, 5.0f);
}

} // namespace
