#pragma once

#include "solver/forces/Vector3.h"

// Where the edge q0-q1 passes through the inside of the triangle p0, p1, p2 (normal n, any length).
struct EdgeTrianglePiercing {
    Vector3 point;
    // Barycentric weights of p0, p1 and p2.
    double weight[3] = {0.0, 0.0, 0.0};
    // 0 at q0, 1 at q1.
    double edgeParameter = 0.0;
};

// True when the edge crosses the triangle's plane strictly between its ends at a point strictly inside
// the triangle, with no tolerance: an edge in the plane, one that ends on the triangle and a point on the
// triangle's border give no piercing, and neither does anything that is not a number.
bool intersectEdgeTriangle(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& q0,
                           const Vector3& q1, const Vector3& n, EdgeTrianglePiercing& piercing);
