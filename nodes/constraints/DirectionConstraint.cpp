// The line and plane constraints' set-up, targets, filter and drawing.
#include "nodes/constraints/DirectionConstraint.h"

#include "nodes/constraints/AttributeSteps.h"
#include "nodes/constraints/ConstraintDrawing.h"
#include "nodes/constraints/ConstraintFilters.h"
#include "nodes/constraints/ConstraintTargets.h"
#include "nodes/constraints/DirectionConversions.h"
#include "nodes/constraints/LocatorDrawing.h"

#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MDistance.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MPlug.h>
#include <maya/MPxManipContainer.h>

#include <array>

// Builds and evaluates a locator node that gives target positions and a movement filter for held
// vertices. A derived type supplies its attributes and its kind through typeAttributes and
// constraintType, and the kind selects the line or plane rule. initializeType has to create the
// attributes before compute or draw can look them up. compute serves its two outputs
// independently: positions go to the shared target calculation, while the filter is built from the
// direction carried by inputMatrix. draw uses neither output and reads the node's own attribute
// values instead.
MStatus DirectionConstraint::initializeType(weftrix::DirectionConstraintAttributes& attributes,
                                            const weftrix::DirectionConstraintType& type, MTypeId id) {
    MFnNumericAttribute directionFn;
    attributes.direction = directionFn.create(type.directionName, "ldir", MFnNumericData::k3Double, 0.0);
    const MVector& initial = type.defaultDirection;
    directionFn.setDefault(initial.x, initial.y, initial.z);
    directionFn.setReadable(false);
    MStatus status = weftrix::addAttributeReporting(attributes.direction, "addAttribute1");
    if (status) {
        status = weftrix::addConstraintBlock(
            attributes.block, {true, MMatrix(), "addAttribute8", "addAttribute8", "addAttribute8"});
    }
    // Stop at the first attribute that failed, because attributeAffects needs both of its
    // attributes to be on the node type already.
    if (!status) {
        return status;
    }
    const weftrix::ConstraintAttributes& block = attributes.block;
    // These pairs decide what the host recomputes. The direction feeds the filter alone, so
    // turning it leaves outputPositions valid, whereas a new inputMatrix makes both outputs stale.
    attributeAffects(attributes.direction, block.filterMatrix);
    attributeAffects(block.vertexIndices, block.outputPositions);
    attributeAffects(block.inputMatrix, block.outputPositions);
    attributeAffects(block.inputMatrix, block.filterMatrix);
    attributeAffects(block.initPositions, block.outputPositions);
    return weftrix::reportCreation(MPxManipContainer::addToManipConnectTable(id), "addToManipConnectTable");
}

MStatus DirectionConstraint::compute(const MPlug& plug, MDataBlock& block) {
    const weftrix::ConstraintAttributes& attributes = typeAttributes().block;
    if (plug == attributes.outputPositions) {
        return weftrix::computeTargetPositions(block, attributes, weftrix::TargetPairing::AsGiven);
    }
    if (plug == attributes.filterMatrix) {
        return computeFilter(block);
    }
    // This status tells the host that the plug is not computed here, so that it can handle
    // inherited attributes itself.
    return MS::kUnknownParameter;
}

MStatus DirectionConstraint::computeFilter(MDataBlock& block) const {
    const weftrix::DirectionConstraintAttributes& attributes = typeAttributes();
    MStatus matrixStatus;
    const MMatrix matrix = block.inputValue(attributes.block.inputMatrix, &matrixStatus).asMatrix();
    MStatus directionStatus;
    const MVector direction = block.inputValue(attributes.direction, &directionStatus).asVector();
    // Both reads are checked before anything is written, so a failure leaves filterMatrix neither
    // set nor marked clean.
    if (!matrixStatus || !directionStatus) {
        return MS::kFailure;
    }
    const MVector unit = weftrix::unitOrAsGiven(direction);
    // Translation is left out because a direction has no position. The result is not rescaled:
    // under a uniform scale of 2, the unit vector (1, 0, 0) becomes (2, 0, 0) for a line and (0.5,
    // 0, 0) for a plane's normal.
    Vector3 world = weftrix::directionToWorld(constraintType().kind, {unit.x, unit.y, unit.z},
                                              weftrix::linearPartOf(matrix));
    Matrix3 filter;
    if (constraintType().kind == weftrix::DirectionKind::Line) {
        weftrix::LineFilterMatrix(world, filter);
    } else {
        weftrix::PlaneFilterMatrix(world, filter);
    }
    // A new MMatrix is the identity, so filling the upper 3x3 block leaves the last row and column
    // as 0, 0, 0, 1.
    MMatrix value;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            value[row][column] = filter(row, column);
        }
    }
    block.outputValue(attributes.block.filterMatrix).set(value);
    return block.setClean(attributes.block.filterMatrix);
}

void DirectionConstraint::draw(M3dView& view, const MDagPath&, M3dView::DisplayStyle,
                               M3dView::DisplayStatus status) {
    const weftrix::DirectionConstraintAttributes& attributes = typeAttributes();
    const MObject node = thisMObject();
    const MVectorArray positions = weftrix::vectorArrayOf(node, attributes.block.initPositions);
    // There is no data block while drawing, so the values come through plugs. The direction is not
    // carried by inputMatrix here, and neither are the positions.
    const MPlug directionPlug(node, attributes.direction);
    MVector direction(directionPlug.child(0).asDouble(), directionPlug.child(1).asDouble(),
                      directionPlug.child(2).asDouble());
    // The line's segment has one length whatever its direction's; the plane's grows with its normal's.
    if (constraintType().kind == weftrix::DirectionKind::Line) {
        direction = weftrix::unitOrAsGiven(direction);
    }
    // Half the segment to each side of the anchor. With centimetres as the UI unit, a stored (0,
    // 2, 0) gives a plane (0, 1, 0) and a segment 2 long, but a line (0, 0.5, 0) and a segment 1
    // long.
    const MVector halfSegment = MDistance::uiToInternal(0.5) * direction;
    weftrix::drawConstraintLocator(
        view, status, constraintType().colour, positions, [&](const MPoint& anchor) {
            const std::array<MPoint, 2> ends{anchor - halfSegment, anchor + halfSegment};
            weftrix::drawLines(ends);
        });
}
