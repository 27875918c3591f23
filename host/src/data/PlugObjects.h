#pragma once

#include <maya/MObject.h>

#include "graph/Attribute.h"
#include "graph/Slot.h"

namespace wfhost {

// A plug's value as an object: numeric data for a numeric compound (double3 and the like), matrix data for
// a matrix, and the data object itself for typed data.
MObject objectOfSlot(const Slot& slot, const Attribute& attribute);
// Stores an object as a plug's value: numeric data with as many numbers as the compound has children,
// matrix data in a matrix, and for typed data the null object or a data object that fits the attribute.
// False, changing nothing, for anything else.
bool storeObject(Slot& slot, const Attribute& attribute, const MObject& object);

} // namespace wfhost
