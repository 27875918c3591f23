/*
 * Stores a time as a whole number of ticks plus the unit it is expressed in. Values are rounded to
 * ticks on the way in and divided by the unit's tick count on the way out, so changing the unit
 * keeps the instant and alters only the number read.
 */
#include <maya/MTime.h>

#include "values/UnitSetting.h"

#include <cmath>

namespace {

MTime::Unit& uiUnitSetting() {
    static MTime::Unit unit = MTime::kFilm;
    return unit;
}

// An unknown unit has zero ticks and would be a zero divisor in as(), so the UI unit takes its
// place.
MTime::Unit resolved(MTime::Unit unit) {
    return MTime::ticksPerUnit(unit) > 0 ? unit : MTime::uiUnit();
}

std::int64_t toTicks(double value, MTime::Unit unit) {
    return std::llround(value * static_cast<double>(MTime::ticksPerUnit(unit)));
}

} // namespace

MTime::MTime(double value, Unit unit) : unit_(resolved(unit)) {
    ticks_ = toTicks(value, unit_);
}

// Constructs at zero to get the unit resolved, then stores the ticks directly, which avoids
// rounding large counts through a double.
MTime MTime::fromTicks(std::int64_t ticks, Unit unit) {
    MTime time(0.0, unit);
    time.ticks_ = ticks;
    return time;
}

MStatus MTime::setValue(double value) {
    ticks_ = toTicks(value, unit_);
    return MS::kSuccess;
}

MStatus MTime::setUnit(Unit unit) {
    return wfhost::setKnownUnit(unit_, unit, ticksPerUnit(unit) != 0);
}

double MTime::as(Unit unit) const {
    return static_cast<double>(ticks_) / static_cast<double>(ticksPerUnit(resolved(unit)));
}

MTime MTime::operator*(double factor) const {
    return fromTicks(std::llround(static_cast<double>(ticks_) * factor), unit_);
}

MTime::Unit MTime::uiUnit() {
    return uiUnitSetting();
}

MStatus MTime::setUIUnit(Unit unit) {
    return wfhost::setKnownUnit(uiUnitSetting(), unit, ticksPerUnit(unit) != 0);
}

std::int64_t MTime::ticksPerUnit(Unit unit) {
    // Indexed by the enum value, so the order must follow MTime::Unit. The leading zeros are never
    // divisors, since the lookup admits only units above kMilliseconds.
    static constexpr int framesPerSecond[] = {0,   0,   0,   0,   0,   15,   24,   25,   30,   48,  50,
                                              60,  2,   3,   4,   5,   6,    8,    10,   12,   16,  20,
                                              40,  75,  80,  100, 120, 125,  150,  200,  240,  250, 300,
                                              375, 400, 500, 600, 750, 1200, 1500, 2000, 3000, 6000};
    switch (unit) {
    case kHours:
        return kTicksPerSecond * 3600;
    case kMinutes:
        return kTicksPerSecond * 60;
    case kSeconds:
        return kTicksPerSecond;
    case kMilliseconds:
        return kTicksPerSecond / 1000;
    default:
        if (unit > kMilliseconds && unit < kLast) {
            // Integer division, so kTicksPerSecond must be a multiple of every rate or frames
            // would drift.
            return kTicksPerSecond / framesPerSecond[unit];
        }
        return 0;
    }
}
