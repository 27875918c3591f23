// The drawing the constraint locators share: selected positions and an anchored icon.
#include "nodes/constraints/ConstraintDrawing.h"

#include "nodes/constraints/LocatorDrawing.h"

#include <maya/MFnVectorArrayData.h>
#include <maya/MPlug.h>

#include <vector>

namespace weftrix {

// Reads a constraint's positions and draws them for its locator. drawConstraintLocator sets one
// colour before both the points and the icon, and leaves the icon's shape to the caller's
// function, which receives only the anchor.
MVectorArray vectorArrayOf(const MObject& node, const MObject& attribute) {
    return MFnVectorArrayData(MPlug(node, attribute).asMObject()).array();
}

MPoint iconAnchor(const MVectorArray& positions) {
    return positions.length() > 0 ? MPoint(positions[0]) : MPoint::origin;
}

void drawConstraintLocator(M3dView& view, M3dView::DisplayStatus status, const MColor& colour,
                           const MVectorArray& positions,
                           const std::function<void(const MPoint&)>& drawIcon) {
    // Declared first so that it outlives the drawing, the icon included.
    const LocatorGLScope scope(view);
    view.setDrawColor(locatorColour(status, colour));
    if (isActiveOrLead(status)) {
        const std::vector<MPoint> points(positions.begin(), positions.end());
        drawPoints(points);
    }
    // Drawn whether or not the node is selected, at the origin while there are no positions.
    drawIcon(iconAnchor(positions));
}

} // namespace weftrix
