/*
 * Draws a flat square marker with legacy OpenGL and reports its bounds. Both methods read the size
 * plug on every call, so outline and bounds follow the same value.
 */
#include "TestLocator.h"

#include <maya/MFnNumericAttribute.h>
#include <maya/MPlug.h>

#include <GL/gl.h>

const MTypeId TestLocator::id(0x7F220);
MObject TestLocator::size;
MObject TestLocator::sloppy;

MStatus TestLocator::initialize() {
    MFnNumericAttribute fn;
    size = fn.create("size", "sz", MFnNumericData::kDouble, 1.0);
    sloppy = fn.create("sloppy", "sl", MFnNumericData::kBoolean, 0.0);
    // Only the status of adding sloppy is returned.
    addAttribute(size);
    return addAttribute(sloppy);
}

void TestLocator::draw(M3dView& view, const MDagPath&, M3dView::DisplayStyle, M3dView::DisplayStatus status) {
    const double s = MPlug(thisMObject(), size).asDouble();
    const bool careless = MPlug(thisMObject(), sloppy).asBool();
    view.beginGL();
    // These groups cover the colour, line width and point size that the drawing below changes.
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_POINT_BIT);
    if (status == M3dView::kActive || status == M3dView::kLead) {
        view.setDrawColor(MColor(1.0f, 1.0f, 0.0f));
    } else {
        glColor4f(0.0f, 0.6f, 0.2f, 1.0f);
    }
    glLineWidth(2.0f);
    glBegin(GL_LINE_STRIP);
    glVertex3d(-s, -s, 0.0);
    glVertex3d(s, -s, 0.0);
    glVertex3d(s, s, 0.0);
    glVertex3d(-s, s, 0.0);
    // A line strip does not close itself, so the first corner is repeated.
    glVertex3d(-s, -s, 0.0);
    glEnd();
    glPointSize(4.0f);
    glBegin(GL_POINTS);
    glVertex3d(0.0, 0.0, 0.0);
    glEnd();
    // Half a size above the top edge: for size 2 the edge is at y = 2 and the name at y = 3.
    view.drawText("testLocator", MPoint(0.0, 1.5 * s, 0.0), M3dView::kLeft);
    if (careless) {
        glEnd();
    } else {
        glPopAttrib();
    }
    view.endGL();
}

MBoundingBox TestLocator::boundingBox() const {
    const double s = MPlug(thisMObject(), size).asDouble();
    // Covers the square alone, with no depth; the name lies above it.
    return MBoundingBox(MPoint(-s, -s, 0.0), MPoint(s, s, 0.0));
}
