#pragma once

#include "geometry/PolygonMeasures.h"

#include <maya/MPoint.h>
#include <maya/MVector.h>

#include <array>
#include <vector>

namespace wfhost {

// A polygon's triangles as triples of its own corner numbers, or no triangulation when the polygon has no
// area or cannot be cut into ears. The triangles follow the polygon's winding.
struct PolygonTriangulation {
    bool valid = false;
    std::vector<std::array<int, 3>> triangles;
};

// Deterministic: a convex polygon (straight corners allowed) is cut as a fan from corner 0; any other is
// cut by ear clipping, each round taking the first convex corner, in corner order, whose triangle holds
// no other corner of the polygon.
PolygonTriangulation triangulatePolygon(const MPoint* corners, int count);

// The point of triangle (a, b, c) nearest to p.
MPoint closestPointOnTriangle(const MPoint& p, const MPoint& a, const MPoint& b, const MPoint& c);

} // namespace wfhost
