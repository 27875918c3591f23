#pragma once

#include <maya/MStatus.h>

namespace wfhost {

// The unit setters of MAngle, MDistance and MTime: `setting` takes `unit` when it is a unit with a size.
template <typename Unit> MStatus setKnownUnit(Unit& setting, Unit unit, bool hasSize) {
    if (!hasSize) {
        return MS::kInvalidParameter;
    }
    setting = unit;
    return MS::kSuccess;
}

// A value in units of size `from` given in units of size `to`, both measured in the internal unit; 0 when
// `to` is no unit.
inline double rescaled(double value, double from, double to) {
    return to == 0.0 ? 0.0 : value * from / to;
}

} // namespace wfhost
