#pragma once

#include <maya/MTime.h>

namespace wfhost {

// Moves the current time, dirtying what follows time, and then evaluates what an interactive host's
// viewport would redraw: at the normal context, the `outMesh` of every displayed mesh shape, in the order
// the shapes were created. A shape is displayed when it is visible, every transform above it is visible and
// it is not an intermediate object. Nothing is evaluated while a scene file is read (its connections are
// not all made yet) or when the display is turned off (wfhost::setDisplayRefresh).
void moveCurrentTime(const MTime& time);

} // namespace wfhost
