#pragma once

#include <iosfwd>

namespace wfhost {

class Node;

// Writes the setAttr and aliasAttr lines that restore a node's storable values and aliases, in the
// ".attribute" form for the node just created or selected. A value is written when it differs from its
// default, and always inside an array element, so that every element comes back; a value that a connection
// brings, or that waits to be computed, is left out. Runs of numeric elements share one line
// (".values[0:4]"); data is written in its type's ASCII form.
void writeNodeValues(Node& node, std::ostream& out);

} // namespace wfhost
