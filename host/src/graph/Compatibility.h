#pragma once

#include "graph/Attribute.h"

namespace wfhost {

// Whether a connection may carry the value of one plug into the other: the same shape (array or not,
// compound children pairwise alike) and kinds of value that convert (numbers and units; the same data).
bool canConnect(const Attribute& source, bool sourceIsArray, const Attribute& destination,
                bool destinationIsArray);

} // namespace wfhost
