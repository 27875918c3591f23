#pragma once

#include <maya/MSelectionList.h>

#include <string>
#include <vector>

namespace wfhost {

// The items a selection name matches (see MSelectionList::add), in node creation order; empty when the
// name matches nothing or its component does not fit the node.
std::vector<MSelectionList::Item> matchSelectionName(const std::string& name);
// An item as a name: the node's partial path name and its component's index ranges.
std::vector<std::string> selectionStrings(const MSelectionList::Item& item);

} // namespace wfhost
