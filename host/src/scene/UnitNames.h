#pragma once

#include <maya/MAngle.h>
#include <maya/MDistance.h>
#include <maya/MTime.h>

#include <optional>
#include <string>

namespace wfhost {

// The names that "currentUnit" and scene files give the UI units: "centimeter" or "cm", "degree" or "deg",
// "film" (24 frames per second), "pal", "ntsc", "sec", "250fps" and so on.
std::optional<MDistance::Unit> distanceUnitNamed(const std::string& name);
std::optional<MAngle::Unit> angleUnitNamed(const std::string& name);
std::optional<MTime::Unit> timeUnitNamed(const std::string& name);
std::string distanceUnitName(MDistance::Unit unit);
std::string angleUnitName(MAngle::Unit unit);
std::string timeUnitName(MTime::Unit unit);

} // namespace wfhost
