#pragma once

#include "graph/Attribute.h"
#include "graph/Slot.h"

namespace wfhost {

// A plug's number as callers see it: booleans, integers and doubles as stored, distances and angles in
// internal units, times in the UI unit (frames by default).
double readNumber(const DataValue& value, const Attribute& attribute);
// Stores a number given in the same terms, cut to the attribute's numeric type (booleans to 0 or 1,
// integers truncated toward zero).
void writeNumber(DataValue& value, const Attribute& attribute, double number);
// A user's number held within the attribute's hard limits.
double clampToLimits(const Attribute& attribute, double number);
// Whether a number given in the terms of writeNumber is finite and within what the attribute's type holds
// (a short's range, a time whose ticks fit in 64 bits), so that a user's or a scene file's number can be
// refused before anything converts it.
bool numberFitsType(const Attribute& attribute, double number);
// The children of a numeric compound gathered into `packed`, which is returned.
double* packComponents(Slot& slot);
void unpackComponents(Slot& slot, const Attribute& attribute, const double* values, unsigned count);

} // namespace wfhost
