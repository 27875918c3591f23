#pragma once

#include <maya/MDGContext.h>
#include <maya/MObject.h>

#include <functional>

// Visits, in connection order, the relation nodes that the object's "collisionRelation" plug feeds: the node
// at the relation's other end and the relation's "collision" at the context. A relation reached through
// neither of its two ends, whose other end has no connection or whose "collision" cannot be read is
// passed over; an object without the plug has no relations.
void forEachRelationPartner(const MObject& object, const MDGContext& context,
                            const std::function<void(const MObject& partner, bool collision)>& visit);
