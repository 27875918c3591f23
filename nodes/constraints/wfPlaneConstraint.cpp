// The plane constraint node type: a direction constraint with a blue normal.
#include "nodes/constraints/wfPlaneConstraint.h"

const MTypeId wfPlaneConstraint::id(0xF0009);
weftrix::DirectionConstraintAttributes wfPlaneConstraint::attributes;

namespace {

const weftrix::DirectionConstraintType kPlane{weftrix::DirectionKind::Plane, "planeNormal", MVector(0, 0, 1),
                                              MColor(0.0f, 0.0f, 1.0f)};

} // namespace

void* wfPlaneConstraint::creator() {
    return new wfPlaneConstraint();
}

MStatus wfPlaneConstraint::initialize() {
    return initializeType(attributes, kPlane, id);
}

const weftrix::DirectionConstraintType& wfPlaneConstraint::constraintType() const {
    return kPlane;
}
