#pragma once

#include "nodes/constraints/DirectionConstraint.h"

// Holds each listed cloth vertex on a line through its target, free to slide along `lineDirection`.
class wfLineConstraint : public DirectionConstraint {
public:
    static const MTypeId id;
    static void* creator();
    static MStatus initialize();

    static weftrix::DirectionConstraintAttributes attributes;

private:
    const weftrix::DirectionConstraintAttributes& typeAttributes() const override { return attributes; }
    const weftrix::DirectionConstraintType& constraintType() const override;
};
