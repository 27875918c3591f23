#pragma once

#include <maya/MDGContext.h>
#include <maya/MPlug.h>

#include "graph/Attribute.h"
#include "graph/Slot.h"

#include <functional>

namespace wfhost {

// Evaluates the plug at the context and lets `read` look at its value.
MStatus readPlug(const MPlug& plug, const MDGContext& context, const std::function<void(const Slot&)>& read);
// Stores a value in the plug's normal block through `write` (which refuses a value of the wrong kind), marks
// the plug clean and dirties what depends on it. Outside compute this is a user's set, and numbers are held
// within the hard limits.
MStatus writePlug(const MPlug& plug, const std::function<bool(Slot&, const Attribute&)>& write);
// A number given by a caller stored in the plug.
MStatus writePlugNumber(const MPlug& plug, double number);

} // namespace wfhost
