// Drawing pieces shared by the plug-in's locators: selection colour, icon strips, points and GL state.
#include "nodes/constraints/LocatorDrawing.h"

#include <maya/MDistance.h>

#include <GL/gl.h>

namespace weftrix {

bool isActiveOrLead(M3dView::DisplayStatus status) {
    return (static_cast<int>(status) & ~static_cast<int>(M3dView::kLead)) == 0;
}

double iconScale() {
    return MDistance::uiToInternal(0.03);
}

MColor locatorColour(M3dView::DisplayStatus status, const MColor& otherwise) {
    return isActiveOrLead(status) ? MColor(1.0f, 1.0f, 0.0f) : otherwise;
}

MPoint placedIconPoint(const MPoint& point, const MPoint& origin) {
    const double scale = iconScale();
    return MPoint(origin.x + scale * point.x, origin.y + scale * point.y, origin.z + scale * point.z);
}

namespace {

void drawVertices(GLenum mode, std::span<const MPoint> vertices) {
    glBegin(mode);
    for (const MPoint& vertex : vertices) {
        glVertex3d(vertex.x, vertex.y, vertex.z);
    }
    glEnd();
}

} // namespace

void drawIconStrip(std::span<const MPoint> icon, const MPoint& origin) {
    glBegin(GL_LINE_STRIP);
    for (const MPoint& point : icon) {
        const MPoint placed = placedIconPoint(point, origin);
        glVertex3d(placed.x, placed.y, placed.z);
    }
    glEnd();
}

void drawLines(std::span<const MPoint> ends) {
    drawVertices(GL_LINES, ends);
}

void drawPoints(std::span<const MPoint> positions) {
    glPointSize(2.0f);
    drawVertices(GL_POINTS, positions);
}

LocatorGLScope::LocatorGLScope(M3dView& view) : view_(view) {
    view_.beginGL();
    // The point size is saved with the colour so that no locator's points change what is drawn after it.
    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT);
}

LocatorGLScope::~LocatorGLScope() {
    glPopAttrib();
    view_.endGL();
}

} // namespace weftrix
