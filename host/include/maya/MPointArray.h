/*
 * An array of MPoint that also appends from bare coordinates.
 */
#pragma once

#include <maya/MArrayBase.h>
#include <maya/MPoint.h>

class MPointArray : public MArrayBase<MPoint> {
public:
    using MArrayBase::append;
    using MArrayBase::MArrayBase;
    /* Without the using-declaration for append, this overload would hide the inherited one it
       calls. */
    MStatus append(double x, double y, double z = 0.0, double w = 1.0) { return append(MPoint(x, y, z, w)); }
};
