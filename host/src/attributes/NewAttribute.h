#pragma once

#include <maya/MString.h>

#include "graph/Attribute.h"

#include <memory>

namespace wfhost {

// A new attribute with the given names; null when a name is empty or holds a character other than a
// letter, a digit or an underscore, or starts with a digit.
std::shared_ptr<Attribute> newAttribute(const MString& longName, const MString& shortName,
                                        AttributeKind kind);

} // namespace wfhost
