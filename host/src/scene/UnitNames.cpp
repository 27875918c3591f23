/*
 * Translates UI units to names and back by searching small tables, one for each sort of unit. Time
 * units that are missing from their table get a name computed from their rate, and both directions
 * use the same function for it, so a computed name leads back to its unit.
 */
#include "scene/UnitNames.h"

#include <span>

namespace wfhost {

namespace {

// The unit is a plain int so that one struct and one pair of search functions serve three
// different enums; the public functions cast it back.
struct UnitName {
    const char* name;
    const char* shortName;
    int unit;
};

// For all three tables, the first name is the one that gets written, while either name is accepted
// when reading.
constexpr UnitName kDistanceNames[] = {{"millimeter", "mm", MDistance::kMillimeters},
                                       {"centimeter", "cm", MDistance::kCentimeters},
                                       {"meter", "m", MDistance::kMeters},
                                       {"kilometer", "km", MDistance::kKilometers},
                                       {"inch", "in", MDistance::kInches},
                                       {"foot", "ft", MDistance::kFeet},
                                       {"yard", "yd", MDistance::kYards},
                                       {"mile", "mi", MDistance::kMiles}};

constexpr UnitName kAngleNames[] = {{"degree", "deg", MAngle::kDegrees},
                                    {"radian", "rad", MAngle::kRadians},
                                    {"angMinute", "angMinute", MAngle::kAngMinutes},
                                    {"angSecond", "angSecond", MAngle::kAngSeconds}};

// The frame rates without a name of their own are called by their rate, "2fps" to "6000fps".
constexpr UnitName kTimeNames[] = {
    {"hour", "hour", MTime::kHours},      {"min", "min", MTime::kMinutes},
    {"sec", "sec", MTime::kSeconds},      {"millisec", "millisec", MTime::kMilliseconds},
    {"game", "game", MTime::kGames},      {"film", "film", MTime::kFilm},
    {"pal", "pal", MTime::kPALFrame},     {"ntsc", "ntsc", MTime::kNTSCFrame},
    {"show", "show", MTime::kShowScan},   {"palf", "palf", MTime::kPALField},
    {"ntscf", "ntscf", MTime::kNTSCField}};

// The comparison is exact, including case: "cm" and "centimeter" both give kCentimeters, but "CM"
// gives no unit.
std::optional<int> unitNamed(std::span<const UnitName> names, const std::string& name) {
    for (const UnitName& entry : names) {
        if (name == entry.name || name == entry.shortName) {
            return entry.unit;
        }
    }
    return std::nullopt;
}

// Returns the long name, or an empty string for a unit outside the table. timeUnitName relies on
// that empty string to switch to the computed name.
std::string nameOf(std::span<const UnitName> names, int unit) {
    for (const UnitName& entry : names) {
        if (entry.unit == unit) {
            return entry.name;
        }
    }
    return std::string();
}

// Divides the ticks in a second by the ticks in one unit: a unit lasting a 250th of a second goes
// 250 times into a second and is called "250fps".
std::string framesPerSecondName(MTime::Unit unit) {
    return std::to_string(MTime::kTicksPerSecond / MTime::ticksPerUnit(unit)) + "fps";
}

} // namespace

std::optional<MDistance::Unit> distanceUnitNamed(const std::string& name) {
    const auto unit = unitNamed(kDistanceNames, name);
    return unit ? std::optional(static_cast<MDistance::Unit>(*unit)) : std::nullopt;
}

std::optional<MAngle::Unit> angleUnitNamed(const std::string& name) {
    const auto unit = unitNamed(kAngleNames, name);
    return unit ? std::optional(static_cast<MAngle::Unit>(*unit)) : std::nullopt;
}

// Looks in the table first, then tries the computed names.
std::optional<MTime::Unit> timeUnitNamed(const std::string& name) {
    if (const auto unit = unitNamed(kTimeNames, name)) {
        return static_cast<MTime::Unit>(*unit);
    }
    // The name is not parsed; each candidate's name is built and compared, so a rate that no unit
    // has finds nothing. This needs the enum values from k2FPS up to kLast to be consecutive, with
    // kLast itself not a unit.
    for (int unit = MTime::k2FPS; unit < MTime::kLast; ++unit) {
        if (name == framesPerSecondName(static_cast<MTime::Unit>(unit))) {
            return static_cast<MTime::Unit>(unit);
        }
    }
    return std::nullopt;
}

// A unit missing from the table gives an empty string here, and the same holds for angles; only
// time has a fallback.
std::string distanceUnitName(MDistance::Unit unit) {
    return nameOf(kDistanceNames, unit);
}

std::string angleUnitName(MAngle::Unit unit) {
    return nameOf(kAngleNames, unit);
}

// The table takes precedence, so kFilm is written as "film" and not by its rate.
std::string timeUnitName(MTime::Unit unit) {
    const std::string name = nameOf(kTimeNames, unit);
    return name.empty() ? framesPerSecondName(unit) : name;
}

} // namespace wfhost
