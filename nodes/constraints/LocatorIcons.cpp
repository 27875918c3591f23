// The line-strip icons shared by the plug-in's locators.
#include "nodes/constraints/LocatorIcons.h"

namespace weftrix {

std::span<const MPoint> springIcon() {
    static const MPoint icon[] = {{-3, 2, 0}, {-2, 0, 0}, {-1, 2, 0}, {0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
    return icon;
}

std::span<const MPoint> markerIcon() {
    static const MPoint icon[] = {{0, 0, 0}, {1, 3, 0}, {-1, 3, 0}, {0, 0, 0}};
    return icon;
}

} // namespace weftrix
