// Draws a seam's ticks: at each tenth of both curves' lengths, the two points that meet.
#include "geometry/wfSeam.h"

#include "geometry/NormalizedIfLong.h"

#include <maya/MFnNurbsCurve.h>
#include <maya/MFnNurbsCurveData.h>
#include <maya/MPlug.h>
#include <maya/MVector.h>

#include <GL/gl.h>

namespace {

// Draws eleven pairs of ticks showing which points of the two curves belong together. draw fetches
// both curves from the node's plugs, aligns their directions, then steps along each by a tenth of
// its own length, so curves of unequal length still pair up from end to end. Positions are looked
// up by arc length because equal parameter steps need not be equal distances.
MPoint pointAtLength(const MFnNurbsCurve& curve, double arcLength) {
    MPoint point;
    curve.getPointAtParam(curve.findParamFromLength(arcLength), point, MSpace::kWorld);
    return point;
}

// Emits one line of twice the offset, centred on the point; it must be called between glBegin and
// glEnd.
void drawTick(const MPoint& centre, const MVector& offset) {
    glVertex3d(centre.x - offset.x, centre.y - offset.y, centre.z - offset.z);
    glVertex3d(centre.x + offset.x, centre.y + offset.y, centre.z + offset.z);
}

} // namespace

void wfSeam::draw(M3dView& view, const MDagPath&, M3dView::DisplayStyle, M3dView::DisplayStatus status) {
    const MObject first = MPlug(thisMObject(), inputCurve1).asMObject();
    MObject second = MPlug(thisMObject(), inputCurve2).asMObject();
    const MFnNurbsCurve curve1(first);
    MFnNurbsCurve curve2(second);
    double a0 = 0.0, a1 = 0.0, b0 = 0.0, b1 = 0.0;
    curve1.getKnotDomain(a0, a1);
    curve2.getKnotDomain(b0, b1);
    MPoint s1, e1, s2, e2;
    curve1.getPointAtParam(a0, s1, MSpace::kWorld);
    curve1.getPointAtParam(a1, e1, MSpace::kWorld);
    curve2.getPointAtParam(b0, s2, MSpace::kWorld);
    curve2.getPointAtParam(b1, e2, MSpace::kWorld);
    // Curves that run against each other are paired from opposite ends: a reversed working copy of the
    // second one, the connected curve left alone.
    MObject reversedCopy;
    // The chords from start to end are compared. A closed curve has a chord of about zero, and a
    // product of exactly zero leaves the second curve as it is.
    if ((s1 - e1) * (s2 - e2) < 0.0) {
        reversedCopy = MFnNurbsCurve().copy(second, MFnNurbsCurveData().create());
        curve2.setObject(reversedCopy);
        curve2.reverse(false);
    }
    const double length1 = curve1.length(0.001);
    const double length2 = curve2.length(0.001);
    // This saves the colour but not the line width, which is why the width is set back by hand at
    // the end.
    glPushAttrib(GL_CURRENT_BIT);
    glLineWidth(2.0f);
    view.beginGL();
    if (status == M3dView::kActive || status == M3dView::kLead)
        glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
    else
        glColor4f(0.0f, 0.8f, 0.5f, 1.0f);
    double arc1 = 0.0, arc2 = 0.0;
    for (int station = 0; station <= 10; ++station) {
        const MPoint p1 = pointAtLength(curve1, arc1);
        const MPoint p2 = pointAtLength(curve2, arc2);
        // Both ticks lie along the line joining the pair, so they point at each other.
        const MVector direction = normalizedIfLong(p1 - p2);
        glBegin(GL_LINES);
        // The offset is 2% of the curve's length, so with a unit direction the whole tick spans
        // 4%.
        drawTick(p1, direction * (0.02 * length1));
        drawTick(p2, direction * (0.02 * length2));
        glEnd();
        arc1 += length1 / 10.0;
        arc2 += length2 / 10.0;
    }
    view.endGL();
    glLineWidth(1.0f);
    glPopAttrib();
}
