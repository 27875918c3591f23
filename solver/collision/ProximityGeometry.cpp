// Vertex-triangle and edge-edge proximity: closest points, barycentric weights and rest distances.
#include "solver/collision/ProximityGeometry.h"

#include <algorithm>
#include <cmath>

#include "solver/collision/PlaneWeights.h"

namespace {

// Linear interpolation of each segment's two factors, summed and halved. With thickness 0.01,
// factors 1 and 1 on a, 1 and 3 on b, and t = 0.5, the sum is 1 + 2 and the result 0.015. Nothing
// is clamped here: s = 1.5 on factors 1 and 2 extrapolates to 2.5.
double interpolatedRest(const FactoredSegment& a, const FactoredSegment& b, double s, double t,
                        double thickness) {
    return 0.5 * thickness *
           (a.startFactor * (1.0 - s) + a.endFactor * s + b.startFactor * (1.0 - t) + b.endFactor * t);
}

Vector3 pointAt(const FactoredSegment& segment, double parameter) {
    return segment.start + parameter * (segment.end - segment.start);
}

// The parameters and rest distance are written before the decision, so a rejected pair leaves them
// in `result` too; a caller that wants them cleared must do so itself. A distance that is not a
// number fails the comparison and rejects the pair.
bool acceptAt(const Vector3& p, const Vector3& q, double s, double t, double restDistance,
              EdgeProximity& result) {
    result.s = s;
    result.t = t;
    result.restDistance = restDistance;
    return length(p - q) <= restDistance;
}

// The parameter of `offset` along `direction`: the first axis on which both are non-zero decides.
double lineParameter(const Vector3& offset, const Vector3& direction) {
    for (int axis = 0; axis < 3; ++axis) {
        if (offset[axis] != 0.0 && direction[axis] != 0.0) {
            return offset[axis] / direction[axis];
        }
    }
    // An offset of zero ends up here, which is right for a point lying exactly on the start of the
    // segment.
    return 0.0;
}

// The nearest point of `segment` to `point`, as a parameter; the middle for a segment of no length.
double nearestParameter(const FactoredSegment& segment, const Vector3& point) {
    const Vector3 direction = segment.end - segment.start;
    const double squared = dot(direction, direction);
    // Without this test the projection below would divide zero by zero.
    if (squared == 0.0) {
        return 0.5;
    }
    // The projection onto the line, held to the segment: for a segment from 0 to 4 on the x axis
    // and a point at x = 5, 20 / 16 = 1.25 becomes 1.
    return std::clamp(dot(point - segment.start, direction) / squared, 0.0, 1.0);
}

// A segment of no length has no direction, so the distance between lines means nothing for it: it is a
// point, held at its middle parameter, against the nearest point of the other segment.
bool collapsedEdgeProximity(const FactoredSegment& a, const FactoredSegment& b, double thickness,
                            EdgeProximity& result) {
    // At least one segment must have no length: when a has some, b is taken to be the point. When
    // both have none, nearestParameter gives 0.5 for b as well, so the two middles are compared.
    const bool aCollapsed = length(a.end - a.start) == 0.0;
    const double s = aCollapsed ? 0.5 : nearestParameter(a, b.start);
    const double t = aCollapsed ? nearestParameter(b, a.start) : 0.5;
    return acceptAt(pointAt(a, s), pointAt(b, t), s, t, interpolatedRest(a, b, s, t, thickness), result);
}

// Parameters of the middle of the overlap of A = [0, 1] with B's projection [lo, hi] (neither wholly
// before nor beyond A), and the matching parameter on B.
void overlapMiddle(double lo, double hi, bool sameDirection, double& s, double& t) {
    // Turns a fraction measured in A's direction into B's own parameter, which runs backwards when
    // the segments point opposite ways.
    const auto onB = [&](double alongB) { return sameDirection ? alongB : 1.0 - alongB; };
    // B only touches A's start, with the end of B that lies furthest along A.
    if (hi == 0.0) {
        s = 0.0;
        t = onB(1.0);
    } else if (lo > 0.0 && hi <= 1.0) {
        // B lies within A, so its own middle is the answer whichever way it runs: [0.2, 0.6] gives
        // s = 0.4 and t = 0.5.
        s = lo + (hi - lo) / 2.0;
        t = 0.5;
    } else if (lo > 0.0) {
        // B runs past A's end and the overlap is [lo, 1]. For [0.5, 1.5], c = 0.25, so s = 0.75
        // and B is a quarter of the way along.
        const double c = (1.0 - lo) / 2.0;
        s = lo + c;
        t = onB(c / (hi - lo));
    } else if (lo == 0.0) {
        // Both start together, and the shorter one is the overlap: hi = 2 gives s = 0.5 and a
        // quarter of B.
        s = hi <= 1.0 ? hi / 2.0 : 0.5;
        t = hi <= 1.0 ? 0.5 : onB(0.5 / hi);
    } else {
        // B starts before A. For [-0.5, 0.5] the span is 1, s = 0.25 and B's fraction 0.75; for
        // [-1, 3], which covers A, the span is 4, s = 0.5 and the fraction 1.5 / 4 = 0.375.
        const double span = hi + std::abs(lo);
        s = hi <= 1.0 ? hi / 2.0 : 0.5;
        t = hi <= 1.0 ? onB(1.0 - s / span) : onB((std::abs(lo) + 0.5) / span);
    }
}

} // namespace

bool vertexTriangleProximity(const Vector3& p0, const Vector3& p1, const Vector3& p2, double f0, double f1,
                             double f2, const Vector3& p, double fv, double thickness, double baryTolerance,
                             double (&weights)[3], double& restDistance) {
    const Vector3 normal = cross(p1 - p0, p2 - p0);
    const Vector3 n = unitOrZero(normal, length(normal));
    const double planeDistance = std::abs(dot(n, p - p2));
    // A cheap bound before the weights are solved: with factors that are not negative, the rest
    // distance cannot exceed the largest factor times the thickness, up to the tolerance. Factors
    // 1, 1, 1 and 2 with thickness 0.005 let a distance of 0.008 pass here, though the final rest
    // distance is 0.0075. Neither output is written on this exit.
    if (std::max({f0, f1, f2, fv}) * thickness < planeDistance) {
        return false;
    }
    const auto [w0, w1, w2] = planeWeights(p0, p1, p2, p);
    // Both comparisons are false for a weight that is not a number, so such a weight counts as
    // outside.
    const auto inside = [baryTolerance](double w) { return w >= -baryTolerance && w <= 1.0 + baryTolerance; };
    if (!inside(w0) || !inside(w1) || !inside(w2)) {
        return false;
    }
    // Only an excess within the tolerance is left to remove; after clamping, the weights may sum
    // to slightly more or less than 1.
    weights[0] = std::clamp(w0, 0.0, 1.0);
    weights[1] = std::clamp(w1, 0.0, 1.0);
    weights[2] = std::clamp(w2, 0.0, 1.0);
    restDistance = 0.5 * thickness * (weights[0] * f0 + weights[1] * f1 + weights[2] * f2 + fv);
    return planeDistance <= restDistance;
}

SegmentMeasure measureSegment(const Vector3& start, const Vector3& end) {
    SegmentMeasure measure;
    measure.direction = end - start;
    measure.squaredLength = dot(measure.direction, measure.direction);
    measure.length = std::sqrt(measure.squaredLength);
    // For a segment of no length this leaves a zero vector, which gives a zero cross product and
    // so sends the pair to the parallel test.
    measure.unit = unitOrZero(measure.direction, measure.length);
    return measure;
}

bool edgeEdgeProximity(const FactoredSegment& a, const FactoredSegment& b, double thickness,
                       EdgeProximity& result) {
    return edgeEdgeProximity(a, measureSegment(a.start, a.end), b, measureSegment(b.start, b.end), thickness,
                             result);
}

bool edgeEdgeProximity(const FactoredSegment& a, const SegmentMeasure& measureA, const FactoredSegment& b,
                       const SegmentMeasure& measureB, double thickness, EdgeProximity& result) {
    // Unit directions make the test depend on the angle alone, not on the edge lengths.
    const Vector3 across = cross(measureA.unit, measureB.unit);
    // A sum of squares is zero exactly when its square root is: the length itself is not needed.
    return dot(across, across) == 0.0 ? parallelEdgeProximity(a, b, thickness, result)
                                      : skewEdgeProximity(a, measureA, b, measureB, thickness, result);
}

bool skewEdgeProximity(const FactoredSegment& a, const SegmentMeasure& measureA, const FactoredSegment& b,
                       const SegmentMeasure& measureB, double thickness, EdgeProximity& result) {
    const Vector3& dA = measureA.direction;
    const Vector3& dB = measureB.direction;
    const Vector3 w = b.start - a.start;
    const double aa = measureA.squaredLength;
    const double ab = dot(dA, dB);
    const double bb = measureB.squaredLength;
    const double aw = dot(dA, w);
    const double bw = dot(dB, w);
    const double k = aa * bb - ab * ab;
    // s and t minimise the squared distance between the lines. With dA = (2, 0, 0), dB = (0, 4, 0)
    // and w = (1, -1, 0), k is 64, s is 32 / 64 = 0.5 and t is 16 / 64 = 0.25. For nearly parallel
    // lines k can round to zero although the cross product did not; both parameters then start
    // from 0.
    const double s = k != 0.0 ? (bb * aw - ab * bw) / k : 0.0;
    const double t = k != 0.0 ? (ab * aw - aa * bw) / k : 0.0;

    // Signed distance outside [0, 1]: 1.25 gives 0.25, -0.5 stays -0.5, and 0.7 gives 0.
    const auto excess = [](double u) { return u > 1.0 ? u - 1.0 : u < 0.0 ? u : 0.0; };
    const double gs = excess(s);
    const double gt = excess(t);
    const double rest = interpolatedRest(a, b, s, t, thickness);

    double sOut = s;
    double tOut = t;
    Vector3 p = a.start + s * dA;
    Vector3 q = b.start + t * dB;
    if (gs != 0.0 || gt != 0.0) {
        // The excesses are compared as lengths: 0.25 on an edge of length 4 outweighs 0.5 on an
        // edge of length 1. A tie clamps A.
        if (std::abs(gs * measureA.length) >= std::abs(gt * measureB.length)) {
            sOut = gs > 0.0 ? 1.0 : 0.0;
            p = gs > 0.0 ? a.end : a.start;
            // The call takes the unclamped s and t, and sets q together with tOut so that point
            // and parameter agree.
            tOut = segmentClosestPoints(measureA, b.start, b.end, measureB, s, t, q);
        } else {
            tOut = gt > 0.0 ? 1.0 : 0.0;
            q = gt > 0.0 ? b.end : b.start;
            sOut = segmentClosestPoints(measureB, a.start, a.end, measureA, t, s, p);
        }
    }
    if (acceptAt(p, q, sOut, tOut, rest, result)) {
        return true;
    }
    // acceptAt has already stored the parameters; they are cleared here, while the rest distance
    // stays.
    result.s = result.t = 0.0;
    return false;
}

bool parallelEdgeProximity(const FactoredSegment& a, const FactoredSegment& b, double thickness,
                           EdgeProximity& result) {
    const Vector3 dA = a.end - a.start;
    const Vector3 dB = b.end - b.start;
    if (length(dA) == 0.0 || length(dB) == 0.0) {
        return collapsedEdgeProximity(a, b, thickness, result);
    }
    const Vector3 fromB = a.start - b.start;
    // This product is the part of fromB perpendicular to B, scaled by B's squared length, so n
    // points from B's line to A's. It is zero when the lines coincide, and the distance is then 0.
    const Vector3 across = cross(dB, cross(fromB, dB));
    Vector3 n = unitOrZero(across, length(across));
    double distance = dot(n, fromB);
    // Only rounding can make the product negative; flipping both keeps distance * n unchanged.
    if (distance < 0.0) {
        distance = -distance;
        n = -n;
    }
    const double largest = std::max({a.startFactor, a.endFactor, b.startFactor, b.endFactor}) * thickness;
    // The same upper bound as in the vertex-triangle test. The bound itself is reported as the
    // rest distance, and s and t are left as they were.
    if (largest < distance) {
        result.restDistance = largest;
        return false;
    }

    // Moves B onto A's line, so that both ends of B can be read as parameters of A.
    const Vector3 shift = distance * n;
    const double u0 = lineParameter(b.start + shift - a.start, dA);
    const double u1 = lineParameter(b.end + shift - a.start, dA);
    const double lo = std::min(u0, u1);
    const double hi = std::max(u0, u1);
    const bool sameDirection = u0 < u1;

    // B wholly before a.start or wholly beyond a.end: the nearest endpoints are compared.
    if (hi < 0.0 || lo > 1.0) {
        const double s = hi < 0.0 ? 0.0 : 1.0;
        // Before A, the nearest end of B is its end if it runs the same way as A, otherwise its
        // start; beyond A it is the reverse. The distance compared is then between endpoints, not
        // between lines.
        const double t = (hi < 0.0) == sameDirection ? 1.0 : 0.0;
        return acceptAt(pointAt(a, s), pointAt(b, t), s, t, interpolatedRest(a, b, s, t, thickness), result);
    }
    // Numbers from min and max are always in order, so this catches bounds that are not numbers;
    // `result` is not written.
    if (!(lo <= hi)) {
        return false;
    }
    double s = 0.0;
    double t = 0.0;
    overlapMiddle(lo, hi, sameDirection, s, t);
    result.s = s;
    result.t = t;
    result.restDistance = interpolatedRest(a, b, s, t, thickness);
    return distance <= result.restDistance;
}

double segmentClosestPoints(const SegmentMeasure& p, const Vector3& q0, const Vector3& q1,
                            const SegmentMeasure& q, double a, double b, Vector3& point) {
    const Vector3& dQ = q.direction;
    const Vector3 shift = a > 0.0 ? (1.0 - a) * p.direction : a < 0.0 ? -a * dQ : Vector3{};
    const double c = b + dot(shift, p.unit) / q.length;
    // At either limit the endpoint is copied rather than computed, so no rounding moves it.
    if (c >= 1.0) {
        point = q1;
        return 1.0;
    }
    if (c <= 0.0) {
        point = q0;
        return 0.0;
    }
    // A value that is not a number fails both comparisons above and would otherwise spread into
    // the point and the parameter.
    if (std::isnan(c)) {
        point = q0 + 0.5 * dQ;
        return 0.5;
    }
    point = q0 + c * dQ;
    return c;
}
