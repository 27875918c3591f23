#pragma once

#include <maya/MObject.h>

#include <vector>

namespace wfhost {

// The attributes that the node type declared `whenChanges` to affect, in declaration order, for tests that
// check a type's affects table without going through dirty propagation.
std::vector<MObject> affectedAttributes(const MObject& node, const MObject& whenChanges);

} // namespace wfhost
