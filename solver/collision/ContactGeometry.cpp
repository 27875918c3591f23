// Projection onto a triangle and closest points of points and segments for the collider contacts.
#include "solver/collision/ContactGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

bool inUnitInterval(double w) {
    return w >= 0.0 && w <= 1.0;
}

double signOf(double x) {
    return static_cast<double>((x > 0.0) - (x < 0.0));
}

} // namespace

TriangleProjection projectOntoTriangle(const Vector3& y, const Vector3& a0, const Vector3& a1,
                                       const Vector3& a2) {
    const Vector3 e0 = a1 - a2;
    const Vector3 e1 = a0 - a2;
    const Vector3 z = y - a2;
    const double e00 = dot(e0, e0);
    const double e11 = dot(e1, e1);
    const double e01 = dot(e0, e1);
    const double denominator = e00 * e11 - e01 * e01;
    TriangleProjection projection;
    if (denominator != 0.0) {
        projection.weight[1] = (e11 * dot(e0, z) - e01 * dot(e1, z)) / denominator;
        projection.weight[0] = (e00 * dot(e1, z) - e01 * dot(e0, z)) / denominator;
        projection.weight[2] = 1.0 - projection.weight[0] - projection.weight[1];
    }
    projection.inside = std::ranges::all_of(projection.weight, inUnitInterval);
    return projection;
}

PointSegmentContact closestPointOnSegment(const Vector3& p0, const Vector3& p1, const Vector3& x,
                                          const Vector3& normal, double threshold) {
    PointSegmentContact contact;
    const Vector3 d = p1 - p0;
    const double t = dot(d, x - p0) / dot(d, d);
    // Written so that the NaN of a segment of no length fails too.
    if (!(t >= 0.0 && t <= 1.0)) {
        return contact;
    }
    const Vector3 q = p0 + t * d - x;
    const double gap = length(q);
    contact.distance = -signOf(dot(normal, q)) * gap;
    contact.weight[0] = 1.0 - t;
    contact.weight[1] = t;
    // The gap itself decides: a point level with the edge across its normal has a signed distance of 0
    // however far beside the edge it lies.
    contact.hit = gap <= threshold;
    return contact;
}

SegmentSegmentContact closestSegmentSegment(const SegmentPair& segments, double a, double b) {
    const Vector3 d1 = segments.p1 - segments.p0;
    const Vector3 d2 = segments.q1 - segments.q0;
    if (!(length(cross(d1, d2)) > 0.0)) {
        return closestParallelSegments(segments, 0.5 * (a + b));
    }
    const Vector3 r = segments.q0 - segments.p0;
    const double d11 = dot(d1, d1);
    const double d22 = dot(d2, d2);
    const double d12 = dot(d1, d2);
    const double determinant = d11 * d22 - d12 * d12;
    double s = 0.0;
    double t = 0.0;
    if (determinant != 0.0) {
        // s d11 - t d12 = d1.r and s d12 - t d22 = d2.r, by Cramer's rule.
        s = (dot(d1, r) * d22 - d12 * dot(d2, r)) / determinant;
        t = (d12 * dot(d1, r) - d11 * dot(d2, r)) / determinant;
    }
    SegmentSegmentContact contact;
    if (!inUnitInterval(s) || !inUnitInterval(t)) {
        contact.distance = -1.0;
        return contact;
    }
    contact.distance = length(segments.p0 + s * d1 - (segments.q0 + t * d2));
    contact.threshold = a * (1.0 - t) + b * t;
    contact.weightP[0] = 1.0 - s;
    contact.weightP[1] = s;
    contact.weightQ[0] = 1.0 - t;
    contact.weightQ[1] = t;
    contact.hit = contact.distance <= contact.threshold;
    return contact;
}

SegmentSegmentContact closestParallelSegments(const SegmentPair& segments, double h) {
    const Vector3 p = segments.p0 - segments.q0;
    const Vector3 d = segments.q1 - segments.q0;
    const Vector3 across = cross(cross(p, d), d);
    const Vector3 n = unitOrZero(across, length(across));
    SegmentSegmentContact contact;
    contact.distance = std::abs(dot(p, n));
    contact.threshold = h;
    contact.normal = n;
    if (!(contact.distance <= h)) {
        return contact;
    }
    // The parameters of Q's ends along P, from the ends' projections onto P's line.
    const Vector3 d1 = segments.p1 - segments.p0;
    const double d11 = dot(d1, d1);
    const auto along = [&](const Vector3& q) { return d11 > 0.0 ? dot(q - segments.p0, d1) / d11 : 0.0; };
    const double lambda0 = along(segments.q0);
    const double lambda1 = along(segments.q1);
    const double hi = std::max(lambda0, lambda1);
    const double lo = std::min(lambda0, lambda1);
    if (hi >= 0.0 && lo <= 1.0) {
        contact.hit = true;
        return contact;
    }
    // The spans do not overlap: the ends that face each other decide, whichever way the segments run.
    const Vector3& nearEndOfP = hi < 0.0 ? segments.p0 : segments.p1;
    const double nearLambda = hi < 0.0 ? hi : lo;
    const Vector3& nearEndOfQ = nearLambda == lambda0 ? segments.q0 : segments.q1;
    contact.hit = length(nearEndOfP - nearEndOfQ) <= h;
    return contact;
}
