// The line constraint node type: a direction constraint with a green line.
#include "nodes/constraints/wfLineConstraint.h"

const MTypeId wfLineConstraint::id(0xF0008);
weftrix::DirectionConstraintAttributes wfLineConstraint::attributes;

namespace {

const weftrix::DirectionConstraintType kLine{weftrix::DirectionKind::Line, "lineDirection", MVector(1, 0, 0),
                                             MColor(0.0f, 1.0f, 0.0f)};

} // namespace

void* wfLineConstraint::creator() {
    return new wfLineConstraint();
}

MStatus wfLineConstraint::initialize() {
    return initializeType(attributes, kLine, id);
}

const weftrix::DirectionConstraintType& wfLineConstraint::constraintType() const {
    return kLine;
}
