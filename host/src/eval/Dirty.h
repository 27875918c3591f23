#pragma once

#include <wfhost/PlugPath.h>

namespace wfhost {

class Node;

// Marks the plug (and everything below it) dirty in the normal block and, when it was not dirty already,
// dirties what depends on it.
void dirtyPlug(Node& node, const PlugPath& path);
// The plug's value has changed: dirties what depends on it, through the node's setDependentsDirty, the
// type's affects relations (attribute by attribute: an affected array or compound is dirtied whole), the
// connections from it and from the plugs above and below it, and the DAG (a world matrix feeds the
// children's parent matrices).
void propagateChange(Node& node, const PlugPath& path);

} // namespace wfhost
