/*
 * Carries a number between attributes of different units by way of the UI unit: the source's
 * stored value becomes what the user would see, and that number is read as if typed into the
 * target. A unitless side falls through its switch unchanged.
 */
#include "eval/UnitConversion.h"

#include <maya/MAngle.h>
#include <maya/MDistance.h>
#include <maya/MTime.h>

namespace wfhost {

double internalToUser(double stored, UnitKind unit) {
    switch (unit) {
    case UnitKind::Angle:
        return MAngle::internalToUI(stored);
    case UnitKind::Distance:
        return MDistance::internalToUI(stored);
    case UnitKind::Time:
        return stored / static_cast<double>(MTime::ticksPerUnit(MTime::uiUnit()));
    case UnitKind::None:
        break;
    }
    return stored;
}

double userToInternal(double shown, UnitKind unit) {
    switch (unit) {
    case UnitKind::Angle:
        return MAngle::uiToInternal(shown);
    case UnitKind::Distance:
        return MDistance::uiToInternal(shown);
    case UnitKind::Time:
        return static_cast<double>(MTime(shown, MTime::uiUnit()).ticks());
    case UnitKind::None:
        break;
    }
    return shown;
}

DataValue convertValue(const DataValue& value, const Attribute& from, const Attribute& to) {
    if (from.unit == to.unit) {
        return value;
    }
    DataValue converted = value;
    // With degrees as the UI angle unit, a stored angle of pi radians reaches a plain number as
    // 180.
    converted.number = userToInternal(internalToUser(value.number, from.unit), to.unit);
    return converted;
}

} // namespace wfhost
