#pragma once

#include <maya/M3dView.h>
#include <maya/MColor.h>
#include <maya/MPoint.h>

#include <span>

// What the plug-in's locators share when they draw: the colour of a selected locator, the size of the icons
// and the GL state each draw must leave as it found it.
namespace weftrix {

// Whether the viewport shows the node as selected: active or the lead selection (the lead bit cleared
// leaves kActive).
bool isActiveOrLead(M3dView::DisplayStatus status);

// The length that one icon unit stands for: 0.03 UI units in the internal unit.
double iconScale();

// Yellow for a selected locator, `otherwise` for any other status.
MColor locatorColour(M3dView::DisplayStatus status, const MColor& otherwise);

// An icon point scaled by iconScale() and moved to `origin`.
MPoint placedIconPoint(const MPoint& point, const MPoint& origin);

// One line strip through the icon's points, each scaled by iconScale() and moved to `origin`.
void drawIconStrip(std::span<const MPoint> icon, const MPoint& origin);

// Lines between the points taken two by two.
void drawLines(std::span<const MPoint> ends);

// Points of size 2 at the given positions.
void drawPoints(std::span<const MPoint> positions);

// Opens the view's GL block and saves the colour, point and line state for the length of one draw.
class LocatorGLScope {
public:
    explicit LocatorGLScope(M3dView& view);
    ~LocatorGLScope();
    LocatorGLScope(const LocatorGLScope&) = delete;
    LocatorGLScope& operator=(const LocatorGLScope&) = delete;

private:
    M3dView& view_;
};

} // namespace weftrix
