// The point constraint node: its targets and its drawing.
#include "nodes/constraints/wfPointConstraint.h"

#include "nodes/constraints/ConstraintDrawing.h"
#include "nodes/constraints/ConstraintTargets.h"
#include "nodes/constraints/LocatorDrawing.h"
#include "nodes/constraints/LocatorIcons.h"

// Offers one target position for each listed cloth vertex and draws a red marker at each initial
// position. The shared constraint block supplies the attributes, and `compute` hands the whole
// calculation to `computeTargetPositions`.
const MTypeId wfPointConstraint::id(0xF0007);
weftrix::ConstraintAttributes wfPointConstraint::block;

void* wfPointConstraint::creator() {
    return new wfPointConstraint();
}

MStatus wfPointConstraint::initialize() {
    const MStatus status = weftrix::addConstraintBlock(
        block, {true, weftrix::holdEverywhereFilter(), "addAttribute88", "addAttribute99", "addAttribute91"});
    if (!status) {
        return status;
    }
    // The inputs that decide a target. A further input used by the calculation must be added here,
    // or its changes would leave `outputPositions` stale.
    for (const MObject* cause : {&block.vertexIndices, &block.inputMatrix, &block.initPositions}) {
        attributeAffects(*cause, block.outputPositions);
    }
    return MS::kSuccess;
}

MStatus wfPointConstraint::compute(const MPlug& plug, MDataBlock& data) {
    if (plug != block.outputPositions) {
        return MS::kUnknownParameter;
    }
    return weftrix::computeTargetPositions(data, block, weftrix::TargetPairing::OnePerVertex);
}

void wfPointConstraint::draw(M3dView& view, const MDagPath&, M3dView::DisplayStyle,
                             M3dView::DisplayStatus status) {
    // Draws the positions before `inputMatrix` is applied. A locator is drawn under its own
    // transform, so world-space targets would be moved a second time.
    const MVectorArray positions = weftrix::vectorArrayOf(thisMObject(), block.initPositions);
    weftrix::drawConstraintLocator(
        view, status, MColor(1.0f, 0.0f, 0.0f), positions,
        [](const MPoint& anchor) { weftrix::drawIconStrip(weftrix::markerIcon(), anchor); });
}
