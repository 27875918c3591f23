// The cloth shape in the viewport: a shirt icon on the mesh box's face towards +z, and the node's bounds.
#include "nodes/cloth/wfCloth.h"

#include <maya/MColor.h>
#include <maya/MDistance.h>
#include <maya/MPoint.h>

#include <GL/gl.h>

#include <array>

namespace {

// The icon's line strip in icon units, in the plane z = 0.
constexpr std::array<std::array<double, 2>, 13> kShirtIcon{{{0, 2.2},
                                                            {0.5, 3},
                                                            {2, 3},
                                                            {2, 2},
                                                            {1, 2},
                                                            {1, 0},
                                                            {-1, 0},
                                                            {-1, 2},
                                                            {-2, 2},
                                                            {-2, 3},
                                                            {-0.5, 3},
                                                            {0, 2.2},
                                                            {0, 0}}};

// In the user's linear unit, not a share of the mesh size: the strip is 4 units wide and 3 high,
// so the icon measures about 0.133 by 0.1.
constexpr double kIconUnit = 0.03333;

// Statuses other than active and lead all get cyan.
MColor drawColour(M3dView::DisplayStatus status) {
    const bool selected = status == M3dView::kActive || status == M3dView::kLead;
    return selected ? MColor(1.0f, 1.0f, 0.0f, 1.0f) : MColor(0.0f, 1.0f, 1.0f, 1.0f);
}

} // namespace

void wfCloth::draw(M3dView& view, const MDagPath& /*path*/, M3dView::DisplayStyle /*style*/,
                   M3dView::DisplayStatus status) {
    // boundingBox() reads this box later. Expanding only grows a box, so without the clear it
    // would keep the icon's earlier places.
    iconBox.clear();
    view.beginGL();
    // Saves the current colour, which setDrawColor changes, until the matching glPopAttrib.
    glPushAttrib(GL_CURRENT_BIT);
    view.setDrawColor(drawColour(status));
    // With metres as the UI unit this gives 3.333 internal centimetres.
    const double scale = MDistance::uiToInternal(kIconUnit);
    const MBoundingBox bounds = meshRecord.computeBoundingBox();
    const MPoint centre = bounds.center();
    // A box from z = -1 to 3 has centre 1 and depth 4, which puts the icon at z = 3.
    const MPoint origin(centre.x, centre.y, centre.z + 0.5 * bounds.depth());
    glBegin(GL_LINE_STRIP);
    for (const auto& [x, y] : kShirtIcon) {
        const MPoint point(scale * x + origin.x, scale * y + origin.y, origin.z);
        glVertex3d(point.x, point.y, point.z);
        iconBox.expand(point);
    }
    glEnd();
    glPopAttrib();
    view.endGL();
}

// Tells the host that boundingBox() can be used for culling and framing.
bool wfCloth::isBounded() const {
    return true;
}

// The icon keeps its size however small the mesh is and can stick out of it, so the box from the
// last draw is joined in.
MBoundingBox wfCloth::boundingBox() const {
    MBoundingBox box = meshRecord.boundingBox();
    box.expand(iconBox);
    return box;
}
