#pragma once

#include "solver/forces/Vector3.h"

// The barycentric weights of p0, p1 and p2 for the projection of x onto the plane of the triangle,
// solved in the triangle's own 2-D frame; all three come out as 0, 0 and 1 when the triangle has no area.
struct PlaneWeights {
    double w0 = 0.0;
    double w1 = 0.0;
    double w2 = 1.0;
};

inline PlaneWeights planeWeights(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& x) {
    const Vector3 e0 = p0 - p2;
    const Vector3 e1 = p1 - p2;
    const Vector3 r = x - p2;
    const double m00 = dot(e0, e0);
    const double m11 = dot(e1, e1);
    const double m01 = dot(e0, e1);
    const double det = m00 * m11 - m01 * m01;
    PlaneWeights weights;
    if (det != 0.0) {
        weights.w0 = (m11 * dot(e0, r) - m01 * dot(e1, r)) / det;
        weights.w1 = (m00 * dot(e1, r) - m01 * dot(e0, r)) / det;
    }
    weights.w2 = 1.0 - weights.w0 - weights.w1;
    return weights;
}
