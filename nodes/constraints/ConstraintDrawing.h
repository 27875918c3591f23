#pragma once

#include <maya/M3dView.h>
#include <maya/MColor.h>
#include <maya/MObject.h>
#include <maya/MPoint.h>
#include <maya/MVectorArray.h>

#include <functional>

// How the constraint locators draw: their held positions as points while selected, and an icon anchored
// at the first of them.
namespace weftrix {

// A vector array attribute of the node as it stands at the normal context; empty when the plug holds no
// array.
MVectorArray vectorArrayOf(const MObject& node, const MObject& attribute);

// The first position, or the origin when there is none.
MPoint iconAnchor(const MVectorArray& positions);

// Draws `positions` as yellow points when the node is selected, then its icon (drawn by `drawIcon` at the
// anchor) in yellow or in `colour`, leaving the GL state as it found it.
void drawConstraintLocator(M3dView& view, M3dView::DisplayStatus status, const MColor& colour,
                           const MVectorArray& positions, const std::function<void(const MPoint&)>& drawIcon);

} // namespace weftrix
