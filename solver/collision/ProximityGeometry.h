#pragma once

#include "solver/forces/Vector3.h"

// The geometry of the proximity test: is a vertex near a triangle, or an edge near an edge, within the
// pair's rest distance? Pure functions of plain values. Every distance factor is in units of the thickness
// h; a pair's rest distance is half of h times the sum of one interpolated factor per element, so with all
// factors 1 it equals h.

// A vertex p (factor fv) against the triangle p0, p1, p2 (factors f0, f1, f2). Accepts when the distance
// to the triangle's plane is within the rest distance and the projection lies inside the triangle up to
// `baryTolerance`; the barycentric weights of p0, p1, p2 are then written to `weights`, each clamped to
// [0, 1]. `restDistance` is written whenever the projection lies inside, accepted or not.
bool vertexTriangleProximity(const Vector3& p0, const Vector3& p1, const Vector3& p2, double f0, double f1,
                             double f2, const Vector3& p, double fv, double thickness, double baryTolerance,
                             double (&weights)[3], double& restDistance);

// A segment with a distance factor at each end.
struct FactoredSegment {
    Vector3 start;
    Vector3 end;
    double startFactor = 1.0;
    double endFactor = 1.0;
};

// What the edge-edge test needs of a segment alone: its direction (end - start), squared length, length
// and unit direction (the direction itself when of no length). A detector takes them once per edge and step
// rather than once per pair that edge takes part in.
struct SegmentMeasure {
    Vector3 direction;
    Vector3 unit;
    double squaredLength = 0.0;
    double length = 0.0;
};
SegmentMeasure measureSegment(const Vector3& start, const Vector3& end);

// What an edge-edge test found: the parameters of the two closest points (s on the first segment, t on
// the second, 0 at a segment's start and 1 at its end) and the pair's rest distance.
struct EdgeProximity {
    double s = 0.0;
    double t = 0.0;
    double restDistance = 0.0;
};

// Segments A and B: the parallel test when their unit directions have an exactly zero cross product (a
// segment of no length included), the skew test otherwise.
bool edgeEdgeProximity(const FactoredSegment& a, const FactoredSegment& b, double thickness,
                       EdgeProximity& result);
// The same with each segment's measureSegment(start, end) already taken.
bool edgeEdgeProximity(const FactoredSegment& a, const SegmentMeasure& measureA, const FactoredSegment& b,
                       const SegmentMeasure& measureB, double thickness, EdgeProximity& result);
// The closest points of the two lines; a parameter that falls outside its segment is clamped on the
// segment with the larger excess in length, and the other follows by segmentClosestPoints. The rest
// distance interpolates the factors at the unclamped parameters. On rejection both parameters are 0.
bool skewEdgeProximity(const FactoredSegment& a, const SegmentMeasure& measureA, const FactoredSegment& b,
                       const SegmentMeasure& measureB, double thickness, EdgeProximity& result);
// Parallel segments: the distance of the two lines, then the middle of their overlap, or the nearest
// endpoints when B lies wholly before or beyond A. A segment of no length is measured as a point against
// the other segment.
bool parallelEdgeProximity(const FactoredSegment& a, const FactoredSegment& b, double thickness,
                           EdgeProximity& result);

// The point of S2 = (q0, q1) that follows when the closest point of S1 (measured as p) moves from parameter
// a to its nearest end, starting from parameter b on S2: returns the parameter on S2, clamped to [0, 1], and
// writes its point. A parameter that is not a number gives the midpoint, 0.5. `q` is
// measureSegment(q0, q1).
double segmentClosestPoints(const SegmentMeasure& p, const Vector3& q0, const Vector3& q1,
                            const SegmentMeasure& q, double a, double b, Vector3& point);
