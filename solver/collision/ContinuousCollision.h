#pragma once

#include "solver/forces/Vector3.h"

// The continuous test of four points that move in straight lines over a step, t in [0, 1]: a vertex can
// reach a triangle, and two edges can reach each other, only when the four points lie in one plane. That
// condition is a cubic in t, solved in closed form; every root in the interval is examined in ascending
// order, and the first at which the elements really touch is the contact. Pure functions of plain values.

// f(t) = t^3 + c2 t^2 + c1 t + c0 when `cubic` is 1; c2 t^2 + c1 t + c0 otherwise (linear when c2 is 0).
struct CoplanarityPolynomial {
    double cubic = 0.0;
    double c2 = 0.0;
    double c1 = 0.0;
    double c0 = 0.0;
};

// The polynomial ((P1 + t V1) x (P2 + t V2)) . (P3 + t V3), from three start vectors relative to a fourth
// point and their displacements over the step.
CoplanarityPolynomial coplanarityCubic(const Vector3& P1, const Vector3& P2, const Vector3& P3,
                                       const Vector3& V1, const Vector3& V2, const Vector3& V3);

// The real roots r with low <= r < high, ascending, into `roots`; returns their count (at most three). A
// polynomial that vanishes identically has none.
int coplanarityRoots(const CoplanarityPolynomial& polynomial, double low, double high, double (&roots)[3]);

// A point moving from `start` by `motion` over the step.
struct MovingPoint {
    Vector3 start;
    Vector3 motion;
    Vector3 at(double t) const { return start + t * motion; }
};

// The first contact of a continuous test: the time, the weights on each element (the triangle's three
// corners; or (1 - s, s) on the first edge and (1 - u, u) on the second) and the unit contact normal.
struct ContinuousContact {
    bool hit = false;
    double time = 0.0;
    double weights[3] = {0.0, 0.0, 0.0};
    double partnerWeights[2] = {0.0, 0.0};
    Vector3 normal;
};

// A vertex against a triangle: contact at a root where the vertex projects inside the triangle (ends
// included) and lies within `distance` of its plane. A triangle without area at a root has no normal to
// respond along: that root gives no contact, and the edge tests see the geometry instead.
ContinuousContact vertexTriangleContact(const MovingPoint (&triangle)[3], const MovingPoint& vertex,
                                        double distance, double low = 0.0, double high = 1.0);

// Two edges: contact at a root where the closest points of the two lines lie within both edges and within
// `distance` of each other. Parallel edges decide by the overlap of the two segments, with weights one half
// and the normal from one line to the other; a pair without any normal gives no contact.
ContinuousContact edgeEdgeContact(const MovingPoint (&first)[2], const MovingPoint (&second)[2],
                                  double distance, double low = 0.0, double high = 1.0);
