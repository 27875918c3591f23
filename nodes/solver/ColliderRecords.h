#pragma once

#include "solver/ColliderInput.h"

#include <maya/MDGContext.h>
#include <maya/MObject.h>

class ReferenceFrame;

// One collider's record from its node and its mesh, read at the context: the node's values and maps and
// the mesh's points in world space, carried into the reference frame. `withTopology` adds the triangles,
// oriented along their polygons' normals, and the edges with their first two triangles, which only a
// rebuild of the collider set reads.
//
// A source that is not a collider node (a plain mesh wired straight in) collides as a new collider node
// would: active, no friction, priority 1. A map that ends before the points gives the points past its end
// the collider node's fill value, so that the record always holds one value per point.
ColliderInput colliderRecord(const MObject& node, const MObject& mesh, const ReferenceFrame& frame,
                             const MDGContext& context, bool withTopology);
