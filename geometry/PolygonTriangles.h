#pragma once

#include <maya/MItMeshPolygon.h>
#include <maya/MPointArray.h>
#include <maya/MVector.h>

#include <array>
#include <vector>

// The triangles of the iterator's current polygon, in the host's order, each turned to face the way the
// polygon's world-space normal does: a triangle whose corners run against the normal (or whose facing is
// not a number) gets its second and third corners swapped; one without area keeps its order. Empty for a
// polygon without a valid triangulation.
// True when the triangle on the three corners runs against `normal`, or its facing is not a number; a
// triangle without area does not.
bool facesAgainst(const MPointArray& corners, const MVector& normal);

std::vector<std::array<int, 3>> orientedPolygonTriangles(const MItMeshPolygon& polygon);

// The UV id of the polygon corner on `vertex` in the current UV set, or -1 when no corner of the polygon is
// on it or the corner has no UV. `lastCorner` picks the last such corner, otherwise the first.
int cornerUV(const MItMeshPolygon& polygon, const MIntArray& polygonVertices, int vertex, bool lastCorner);
