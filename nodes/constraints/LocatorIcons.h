#pragma once

#include <maya/MPoint.h>

#include <span>

// The line-strip icons that the plug-in's locators share, in icon units (see iconScale).
namespace weftrix {

// A zigzag: the spring and attach spring locators.
std::span<const MPoint> springIcon();
// A narrow triangle standing on its tip at the origin: locators that mark a vertex.
std::span<const MPoint> markerIcon();

} // namespace weftrix
