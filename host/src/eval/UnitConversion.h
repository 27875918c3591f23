#pragma once

#include "graph/Attribute.h"
#include "graph/DataValue.h"

namespace wfhost {

// A value carried from one attribute to another through a connection. Between a unit attribute and a
// plain number the number is in the UI unit (frames for times), as when a user types it.
DataValue convertValue(const DataValue& value, const Attribute& from, const Attribute& to);
// A unit attribute's stored (internal) value as the user sees it, and back.
double internalToUser(double stored, UnitKind unit);
double userToInternal(double shown, UnitKind unit);

} // namespace wfhost
