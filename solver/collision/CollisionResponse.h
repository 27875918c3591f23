#pragma once

#include "solver/forces/Vector3.h"

// How one continuous hit turns into corrections of the end positions. Pure functions of plain values; the
// handler's responses gather what they return.

// g = n (n . r): the part of the contact points' relative displacement r along the unit contact normal n.
inline Vector3 normalPart(const Vector3& n, const Vector3& r) {
    return dot(n, r) * n;
}

// A collider hit. The cloth's contact point follows the collider's normal motion from the time of the hit
// on (k = 1 - t), or over the whole step in the late response (k = 1), and early responses keep a small gap
// on top. `weightSquares` is the sum of the squared weights of the cloth side.
struct ColliderCorrection {
    // Whether the collider moves, relative to the cloth, out along its own normal into the cloth's side;
    // any other hit is ignored.
    bool approaching = false;
    Vector3 perWeight;
    Vector3 separation;
    // The correction of a cloth vertex of weight w.
    Vector3 forWeight(double w) const { return w * perWeight + separation; }
};
ColliderCorrection colliderCorrection(const Vector3& g, const Vector3& featureNormal, double time, bool late,
                                      double gap, double weightSquares);

// A cloth-cloth hit: both sides move so that their relative normal motion over the step vanishes, each
// contact point by M g times the sum of its side's squared weights. The contact point of side A moves by
// the weighted corrections of A and that of side B by those of B: r changes by exactly -g.
// A vertex (side B, weight 1) against a triangle (side A).
inline double vertexTriangleShare(const double (&w)[3]) {
    return 1.0 / (1.0 + w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
}
// Two edges.
inline double edgeEdgeShare(const double* a, const double* b) {
    return 1.0 / (a[0] * a[0] + a[1] * a[1] + b[0] * b[0] + b[1] * b[1]);
}
