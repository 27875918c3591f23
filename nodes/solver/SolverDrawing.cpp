// The solver shape in the viewport: a four-bladed icon beside the cloths, optionally each cloth vertex
// coloured by its collision status, and the node's bounds.
#include "nodes/solver/wfSolver.h"

#include <maya/MColor.h>
#include <maya/MDistance.h>
#include <maya/MPoint.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Four triangular blades in the y-z plane meeting at (0, 2, 0), as one line strip in icon units.
constexpr std::array<std::array<double, 3>, 13> kBladeIcon{{{0, 4, 1},
                                                            {0, 3, 2},
                                                            {0, 2, 0},
                                                            {0, 1, 2},
                                                            {0, 0, 1},
                                                            {0, 2, 0},
                                                            {0, 0, -1},
                                                            {0, 1, -2},
                                                            {0, 2, 0},
                                                            {0, 3, -2},
                                                            {0, 4, -1},
                                                            {0, 2, 0},
                                                            {0, 4, 1}}};

// Size of one icon unit in the interface's length unit; draw converts it to internal units. The
// icon is 4 units tall, so about 0.133 on screen-side units, whatever the cloths' size.
constexpr double kIconUnit = 0.03333;

// The colour of the vertex's first status among contact without neighbours, collider contact,
// self-proximity and self-intersection; nothing when it has none.
std::optional<MColor> statusColour(const wfSolverAPI& solver, int vertex) {
    // The contact state is tested first, so it hides the later statuses: a vertex in state 2 that
    // also intersects is drawn magenta, not red.
    switch (solver.getVertexContactState(vertex)) {
    case 2:
        return MColor(1.0f, 0.0f, 1.0f, 1.0f);
    case 1:
        return MColor(0.0f, 0.0f, 1.0f, 1.0f);
    default:
        break;
    }
    if (solver.isVertexInProximity(vertex)) {
        return MColor(0.0f, 1.0f, 0.0f, 1.0f);
    }
    if (solver.isVertexIntersecting(vertex)) {
        return MColor(1.0f, 0.0f, 0.0f, 1.0f);
    }
    return std::nullopt;
}

} // namespace

void wfSolver::draw(M3dView& view, const MDagPath& /*path*/, M3dView::DisplayStyle /*style*/,
                    M3dView::DisplayStatus status) {
    // Emptied before each draw, so that the box follows the icon as the cloths move instead of
    // growing over every place it has been.
    iconBox.clear();
    view.beginGL();
    // Saves the current colour and point size; the matching pop restores them, so neither leaks
    // into what the host draws next.
    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT);
    const bool selected = status == M3dView::kActive || status == M3dView::kLead;
    view.setDrawColor(selected ? MColor(1.0f, 1.0f, 0.0f, 1.0f) : MColor(0.5f, 1.0f, 0.5f, 1.0f));
    const double unit = MDistance::uiToInternal(kIconUnit);
    const MBoundingBox bounds = meshRecord.computeBoundingBox();
    const MPoint centre = bounds.center();
    // The middle of the box's high-x face: a box from x = -1 to 3 has centre 1 and width 4, which
    // puts the anchor at x = 3. The blades have x = 0 and rise from the anchor's height.
    const MPoint anchor(centre.x + 0.5 * bounds.width(), centre.y, centre.z);
    glBegin(GL_LINE_STRIP);
    for (const auto& [x, y, z] : kBladeIcon) {
        const MPoint point(x * unit + anchor.x, y * unit + anchor.y, z * unit + anchor.z);
        glVertex3d(point.x, point.y, point.z);
        iconBox.expand(point);
    }
    glEnd();
    if (hasSolver() && MPlug(thisMObject(), showVertexStatus).asBool()) {
        const double* positions = solverApi->getPositions();
        // The smaller of the two counts bounds the loop, so no vertex is asked of the solver
        // beyond its own count.
        const int vertexCount =
            std::min(static_cast<int>(meshRecord.points.length()), solverApi->getVertexCount());
        glPointSize(3.0f);
        glBegin(GL_POINTS);
        for (int v = 0; v < vertexCount; ++v) {
            // A vertex without any status gets no point at all. The colour has to be set before
            // the vertex call, since OpenGL gives a vertex the colour current at that moment.
            if (const std::optional<MColor> colour = statusColour(*solverApi, v)) {
                view.setDrawColor(*colour);
                glVertex3dv(positions + 3 * v);
            }
        }
        glEnd();
    }
    glPopAttrib();
    view.endGL();
}

// Joins the cloths' box with the icon's box as the last draw left it. The union is made in a copy,
// so the mesh record's own box never includes the icon.
MBoundingBox wfSolver::boundingBox() const {
    MBoundingBox box = meshRecord.boundingBox();
    box.expand(iconBox);
    return box;
}
