#pragma once

#include <maya/MSpace.h>
#include <maya/MVector.h>

#include "geometry/MeshSource.h"

namespace wfhost {

// The unit Newell normal of a polygon from its points in the space; zero when it has no area.
MVector polygonNormal(const MeshSource& source, int polygon, MSpace::Space space);
// The normalised sum of the unit normals of the polygons around a vertex, each weighted by the polygon's
// corner angle at the vertex when `angleWeighted` is set; zero when they cancel or there are none.
MVector vertexNormal(const MeshSource& source, int vertex, MSpace::Space space, bool angleWeighted);

} // namespace wfhost
