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

// The second half of intersectEdgeTriangle, for an edge q0 + u along whose ends lie strictly on either side
// of the plane, u = num / den: whether that crossing rounds to a point strictly inside the triangle.
bool piercesTriangleInside(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& q0,
                           const Vector3& along, double num, double den, EdgeTrianglePiercing& piercing);

// True when the edge crosses the triangle's plane strictly between its ends at a point strictly inside
// the triangle, with no tolerance: an edge in the plane, one that ends on the triangle and a point on the
// triangle's border give no piercing, and neither does anything that is not a number. `piercing` is
// written only when the edge pierces.
//
// Inline up to the plane check: the crossing search sends it every candidate whose box overlaps, and nearly
// all of them end there.
inline bool intersectEdgeTriangle(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& q0,
                                  const Vector3& q1, const Vector3& n, EdgeTrianglePiercing& piercing) {
    const Vector3 along = q1 - q0;
    const double den = dot(n, along);
    // Flat cloth lying on flat cloth gives many edges parallel to the plane.
    if (den == 0.0) {
        return false;
    }
    const double num = dot(n, p0 - q0);
    // u = num / den can lie strictly between 0 and 1 only when num and den have one sign and |num| < |den|:
    // an edge whose ends lie on one side of the plane, in it or beyond it stops here without a division.
    if (!(num > 0.0 ? den > num : num < 0.0 && den < num)) {
        return false;
    }
    return piercesTriangleInside(p0, p1, p2, q0, along, num, den, piercing);
}
