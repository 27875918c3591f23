// Draws a pattern's U, V and normal axes at the centre of its boundary curves.
#include "geometry/wfPattern.h"

#include "geometry/NormalizedIfLong.h"

#include <maya/MAngle.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnNurbsCurve.h>
#include <maya/MPlug.h>
#include <maya/MQuaternion.h>
#include <maya/MVector.h>

#include <GL/gl.h>

#include <vector>

namespace {

// draw pulls the loop order from output, which brings the curve order up to date, and turns it
// into three scaled axes that it paints as lines in immediate mode. panelAxes samples the curves
// in that order, takes the normal from the way their tangents turn, and derives U and V from the
// first tangent. A pattern without curves gets the default axes, of unit length at the origin.
struct PanelAxes {
    MPoint centre;
    MVector u{1, 0, 0};
    MVector v{0, 1, 0};
    MVector normal{0, 0, 1};
};

// The axes from the curves listed in the loop order; entries that name no connected curve add nothing.
PanelAxes panelAxes(const MPlug& curves, const MIntArray& order, double uvAngleDegrees, double uScale,
                    double vScale, bool flipNormal) {
    PanelAxes axes;
    const unsigned m = order.length();
    if (m == 0)
        return axes;
    std::vector<MVector> tangents;
    MVector pointSum;
    double lengthSum = 0.0;
    for (unsigned i = 0; i < m; ++i) {
        // Entries are positions among the connections. draw has checked that there are m of these,
        // so valid values run from 0 to m - 1.
        if (order[i] < 0 || order[i] >= static_cast<int>(m))
            continue;
        MObject data;
        curves.connectionByPhysicalIndex(static_cast<unsigned>(order[i])).getValue(data);
        const MFnNurbsCurve curve(data);
        double t0 = 0.0, t1 = 0.0;
        curve.getKnotDomain(t0, t1);
        // Two inner samples per curve stay clear of the corners. On a domain from 0 to 2 they lie
        // at 0.66 and 1.32.
        for (const double fraction : {0.33, 0.66}) {
            tangents.push_back(curve.tangent(t0 + fraction * (t1 - t0), MSpace::kWorld));
            MPoint point;
            curve.getPointAtParam(t0 + fraction * (t1 - t0), point, MSpace::kWorld);
            pointSum += MVector(point);
        }
        lengthSum += curve.length(0.001);
    }
    if (tangents.empty())
        return axes;
    // Sums the cross products of neighbouring tangents. For a square whose sides all run
    // counterclockwise in XY, the 8 tangents form 7 pairs; the 3 that span a corner give +Z each
    // and the 4 along one side give zero, so the sum points along +Z.
    MVector normal;
    for (std::size_t k = 0; k + 1 < tangents.size(); ++k)
        normal += tangents[k] ^ tangents[k + 1];
    normal = normalizedIfLong(normal);
    const MVector u0 = normalizedIfLong(tangents[0]);
    const MVector v0 = normalizedIfLong(normal ^ u0);
    // Turning about the normal keeps U and V in the panel's plane; the attribute is in degrees,
    // the quaternion needs radians.
    const MQuaternion turn =
        MQuaternion().setAxisAngle(normal, MAngle(uvAngleDegrees, MAngle::kDegrees).asRadians());
    // A fifth of the mean curve length, so the axes grow with the panel: four curves of length 10
    // give 0.2 x 40 / 4 = 2.
    const double size = 0.2 * lengthSum / m;
    axes.centre = MPoint(pointSum * (1.0 / (2.0 * m)));
    axes.u = u0.rotateBy(turn) * uScale * size;
    axes.v = v0.rotateBy(turn) * vScale * size;
    // Flipping reverses the drawn normal alone; U and V keep their directions.
    axes.normal = normal * (flipNormal ? -size : size);
    return axes;
}

// Emits one pair of vertices, so it must be called between glBegin(GL_LINES) and glEnd.
void drawAxis(const MPoint& from, const MVector& axis) {
    glVertex3d(from.x, from.y, from.z);
    glVertex3d(from.x + axis.x, from.y + axis.y, from.z + axis.z);
}

} // namespace

void wfPattern::draw(M3dView& view, const MDagPath&, M3dView::DisplayStyle, M3dView::DisplayStatus status) {
    const MObject self = thisMObject();
    const double angle = MPlug(self, uvAngle).asDouble();
    const MIntArray order = MFnIntArrayData(MPlug(self, output).asMObject()).array();
    const MPlug curves(self, inputCurve);
    // The order can differ in length from the connections, for instance when compute refused the
    // curves; its positions would then not fit. Returning here, before beginGL, leaves no GL state
    // to undo.
    if (order.length() != curves.numConnectedElements())
        return;
    const PanelAxes axes = panelAxes(curves, order, angle, MPlug(self, uScale).asDouble(),
                                     MPlug(self, vScale).asDouble(), MPlug(self, flipNormal).asBool());
    view.beginGL();
    glPushAttrib(GL_CURRENT_BIT);
    if (status == M3dView::kActive || status == M3dView::kLead)
        glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
    else
        glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    drawAxis(axes.centre, axes.u);
    drawAxis(axes.centre, axes.v);
    drawAxis(axes.centre, axes.normal);
    glEnd();
    // GL_CURRENT_BIT saves the colour but not the line width, so the width is put back to 1 by
    // hand.
    glLineWidth(1.0f);
    glPopAttrib();
    view.endGL();
}
