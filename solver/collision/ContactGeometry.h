#pragma once

#include "solver/forces/Vector3.h"

// The geometry of the collider contacts, shared with the continuous tests: projection onto a triangle and
// the closest points of a point and a segment or of two segments. Pure functions of plain values.

// Barycentric weights of y's projection onto the plane of (a0, a1, a2); inside when all three lie in
// [0, 1], bounds included. A triangle of no area projects every point to (0, 0, 1).
struct TriangleProjection {
    double weight[3] = {0.0, 0.0, 1.0};
    bool inside = false;
};
TriangleProjection projectOntoTriangle(const Vector3& y, const Vector3& a0, const Vector3& a1,
                                       const Vector3& a2);

// A point x against the segment p0, p1: the signed distance (positive on the side `normal` points to, 0
// across it), the weights (1 - t, t, -1) of the closest point and whether the closest point lies within
// `threshold`. A point whose closest point falls beyond an end, or a segment of no length, gives no hit.
struct PointSegmentContact {
    double distance = 0.0;
    double weight[3] = {-1.0, -1.0, -1.0};
    bool hit = false;
};
PointSegmentContact closestPointOnSegment(const Vector3& p0, const Vector3& p1, const Vector3& x,
                                          const Vector3& normal, double threshold);

// Two segments P = p0, p1 and Q = q0, q1: the distance of their closest points, the weights (1 - s, s) on
// P and (1 - t, t) on Q, the threshold interpolated along Q and whether the points lie within it.
struct SegmentPair {
    Vector3 p0;
    Vector3 p1;
    Vector3 q0;
    Vector3 q1;
};
struct SegmentSegmentContact {
    double distance = 0.0;
    double weightP[2] = {0.5, 0.5};
    double weightQ[2] = {0.5, 0.5};
    double threshold = 0.0;
    // Parallel segments only: the unit normal from Q's line to P's, zero when the lines coincide.
    Vector3 normal;
    bool hit = false;
};
// Thresholds a at q0 and b at q1. Parallel or degenerate segments go to closestParallelSegments with the
// mean threshold; otherwise a hit needs the closest points of the two lines inside both segments.
SegmentSegmentContact closestSegmentSegment(const SegmentPair& segments, double a, double b);
// Parallel segments: the distance between their lines, weights 0.5 on both. A hit needs the lines within
// h and either the segments' spans along the line to overlap or their nearest ends to lie within h.
SegmentSegmentContact closestParallelSegments(const SegmentPair& segments, double h);
