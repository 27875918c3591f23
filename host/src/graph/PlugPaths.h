#pragma once

#include <wfhost/PlugPath.h>

#include "graph/Attribute.h"
#include "graph/Slot.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wfhost {

class Node;
class NodeClass;

// The plug of a whole attribute with every index open.
PlugPath attributePath(const Attribute& attribute);
// The plug's own logical index when it is an array element, else -1.
int ownIndex(const PlugPath& path);
bool isArrayPlug(const PlugPath& path);
bool isElementPlug(const PlugPath& path);
// True when every index above the plug is chosen, so that the plug names one value.
bool isSpecific(const PlugPath& path);
std::optional<PlugPath> parentPath(const PlugPath& path);
PlugPath childPath(const PlugPath& path, const Attribute& child);
PlugPath elementPath(const PlugPath& path, unsigned logicalIndex);
// True when `ancestor` is `path` or a plug above it (an open index matches every element).
bool isAncestorOrSelf(const PlugPath& ancestor, const PlugPath& path);
bool areRelated(const PlugPath& a, const PlugPath& b);
// The plug below `to` that sits where `descendant` sits below `from`; nothing when the shapes differ.
std::optional<PlugPath> mapBelow(const PlugPath& from, const PlugPath& descendant, const PlugPath& to);
// `affected` with the indices it shares with `source` (common array ancestors) chosen, the rest open.
PlugPath affectedPath(const PlugPath& source, const Attribute& affected);

// The slot of a specific plug in a block, created on the way when `create` is set.
Slot* findSlot(std::vector<Slot>& block, const NodeClass& nodeClass, const PlugPath& path, bool create);
// Calls `visit` for each existing slot that the plug covers (open indices above it expand to every element).
void forEachSlot(std::vector<Slot>& block, const NodeClass& nodeClass, const PlugPath& path,
                 const std::function<void(Slot&)>& visit);
// Clears the dirty flags of the plug's slot tree and of the slots above it.
void markClean(std::vector<Slot>& block, const NodeClass& nodeClass, const PlugPath& path);

// "node.attribute[3].child": array ancestors are written out, compound ancestors without an array above
// them are left out, as their names are unique on the node.
std::string plugName(const Node& node, const PlugPath& path, bool longNames = true);
std::string attributePathName(const PlugPath& path, bool longNames);

} // namespace wfhost
