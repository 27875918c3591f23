// The continuous test of four moving points: the coplanarity cubic, its roots in closed form, and the
// vertex-triangle and edge-edge contact checks at each root.
#include "solver/collision/ContinuousCollision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "solver/collision/ContactGeometry.h"

namespace {

// Below this ratio a leading coefficient is taken as zero and the polynomial as one degree lower.
constexpr double kLeadingRatio = 1e-10;
// Cube roots this close to a complex pair are taken as the double real root they approximate.
constexpr double kNearlyReal = 1e-10;

// Roots come back unfiltered, in no set order and possibly repeated, so coplanarityRoots has to
// select and sort them. A nonzero `cubic` is taken to be 1, the scaling coplanarityCubic gives it.
int realRoots(const CoplanarityPolynomial& p, double (&roots)[3]) {
    if (p.cubic != 0.0) {
        const double Q = (p.c2 * p.c2 - 3.0 * p.c1) / 9.0;
        const double R = (2.0 * p.c2 * p.c2 * p.c2 - 9.0 * p.c2 * p.c1 + 27.0 * p.c0) / 54.0;
        const double shift = p.c2 / 3.0;
        // Three distinct real roots. The condition forces Q above zero, so both square roots below
        // are defined. For t^3 - 6t^2 + 11t - 6, Q = 1/3, R = 0 and theta = pi/2, and the roots
        // appear as 1, 3, 2.
        if (Q * Q * Q > R * R) {
            const double r = R / std::sqrt(Q * Q * Q);
            // Rounding can push r just past 1 in size, where acos would give a value that is not a
            // number.
            const double theta = r < -1.0 ? std::numbers::pi : (r > 1.0 ? 0.0 : std::acos(r));
            const double scale = -2.0 * std::sqrt(Q);
            roots[0] = scale * std::cos(theta / 3.0) - shift;
            roots[1] = scale * std::cos((theta + 2.0 * std::numbers::pi) / 3.0) - shift;
            roots[2] = scale * std::cos((theta - 2.0 * std::numbers::pi) / 3.0) - shift;
            return 3;
        }
        const double s = std::sqrt(R * R - Q * Q * Q);
        // The sign of A is chosen so that |R| and s add up instead of cancelling. With R zero, A
        // and B are both zero and -shift is the root.
        const double A = R > 0.0 ? -std::cbrt(R + s) : (R < 0.0 ? std::cbrt(s - R) : 0.0);
        const double B = A != 0.0 ? Q / A : 0.0;
        roots[0] = A + B - shift;
        // Equal A and B mean a double root, where the four points touch one plane without crossing
        // it. For t^3 - 3t + 2, Q = R = 1 and A = B = -1, giving -2 and the double root 1.
        if (std::abs(A - B) < kNearlyReal) {
            roots[1] = -0.5 * (A + B) - shift;
            return 2;
        }
        return 1;
    }
    if (p.c2 != 0.0) {
        const double disc = p.c1 * p.c1 - 4.0 * p.c2 * p.c0;
        if (disc < 0.0) {
            return 0;
        }
        // Adding the square root with the sign of c1 avoids cancellation, and the second root
        // follows from the product c0 / c2. For t^2 - 3t + 2, q = 2 and the roots are 2 and 1.
        // When c1 and c0 are both zero, the second quotient is 0 / 0 and the range test in
        // coplanarityRoots drops it.
        const double q = -0.5 * (p.c1 + (p.c1 < 0.0 ? -1.0 : 1.0) * std::sqrt(disc));
        roots[0] = q / p.c2;
        roots[1] = p.c0 / q;
        return 2;
    }
    if (p.c1 != 0.0) {
        roots[0] = -p.c0 / p.c1;
        return 1;
    }
    return 0;
}

bool inUnitInterval(double w) {
    return w >= 0.0 && w <= 1.0;
}

// The check of step 5 at one time: weights of the vertex's projection and the distance to the plane.
ContinuousContact vertexTriangleAt(const MovingPoint (&triangle)[3], const MovingPoint& vertex, double t,
                                   double distance) {
    const Vector3 x0 = triangle[0].at(t);
    const Vector3 x1 = triangle[1].at(t);
    const Vector3 x2 = triangle[2].at(t);
    const Vector3 p = vertex.at(t);
    const Vector3 normal = cross(x1 - x0, x2 - x0);
    const double area = length(normal);
    ContinuousContact contact;
    // Written as a negation so that an area that is not a number is turned away as well.
    if (!(area > 0.0)) {
        return contact;
    }
    const TriangleProjection projection = projectOntoTriangle(p, x0, x1, x2);
    contact.normal = unitOrZero(normal, area);
    // Any corner serves for the plane distance, and the absolute value accepts the vertex on
    // either side. A miss may already carry a normal, so only `hit` tells whether there is
    // contact.
    if (!projection.inside || !(std::abs(dot(contact.normal, p - x2)) <= distance)) {
        return contact;
    }
    contact.hit = true;
    contact.time = t;
    std::copy_n(projection.weight, 3, contact.weights);
    return contact;
}

ContinuousContact edgeEdgeAt(const MovingPoint (&first)[2], const MovingPoint (&second)[2], double t,
                             double distance) {
    const Vector3 x0 = first[0].at(t);
    const Vector3 x1 = first[1].at(t);
    const Vector3 c0 = second[0].at(t);
    const Vector3 c1 = second[1].at(t);
    const Vector3 e1 = x1 - x0;
    const Vector3 e2 = c1 - c0;
    const Vector3 normal = cross(e1, e2);
    const double normalLength = length(normal);
    ContinuousContact contact;
    contact.time = t;
    // An edge of zero length also lands here, since its cross product vanishes.
    if (normalLength == 0.0) {
        const SegmentSegmentContact parallel = closestParallelSegments({x0, x1, c0, c1}, distance);
        contact.normal = parallel.normal;
        contact.hit = parallel.hit && length(parallel.normal) > 0.0;
        std::fill_n(contact.weights, 2, 0.5);
        std::fill_n(contact.partnerWeights, 2, 0.5);
        return contact;
    }
    const double a = dot(e1, e1);
    const double b = dot(e2, e2);
    const double k = -dot(e1, e2);
    const Vector3 q = c0 - x0;
    const double g = dot(e1, q);
    const double h = -dot(q, e2);
    const double D = a * b - k * k;
    // The closest points of the two infinite lines solve a s + k u = g and k s + b u = h. For
    // edges (0,0,0)-(2,0,0) and (1,-1,0)-(1,3,0), a = 16 / 4 = 4, b = 16, k = 0, g = 2, h = 4 and
    // D = 64, so s = 0.5 and u = 0.25, both at (1,0,0). D can round to zero although the normal
    // did not; then the edges' first ends are compared.
    const double s = D != 0.0 ? (b * g - k * h) / D : 0.0;
    const double u = D != 0.0 ? (a * h - k * g) / D : 0.0;
    contact.normal = unitOrZero(normal, normalLength);
    if (!inUnitInterval(s) || !inUnitInterval(u) || !(length(x0 + s * e1 - (c0 + u * e2)) <= distance)) {
        return contact;
    }
    contact.hit = true;
    contact.weights[0] = 1.0 - s;
    contact.weights[1] = s;
    contact.partnerWeights[0] = 1.0 - u;
    contact.partnerWeights[1] = u;
    return contact;
}

// The first root at which `contactAt` reports contact.
template <typename ContactAt>
ContinuousContact firstContact(const CoplanarityPolynomial& polynomial, double low, double high,
                               ContactAt contactAt) {
    double roots[3];
    const int count = coplanarityRoots(polynomial, low, high, roots);
    // A root without contact does not end the search: the points can share a plane while the
    // elements are still apart. With no hit the result has time 0, which is also a valid contact
    // time, so callers must read `hit`.
    for (int k = 0; k < count; ++k) {
        const ContinuousContact contact = contactAt(roots[k]);
        if (contact.hit) {
            return contact;
        }
    }
    return {};
}

} // namespace

CoplanarityPolynomial coplanarityCubic(const Vector3& P1, const Vector3& P2, const Vector3& P3,
                                       const Vector3& V1, const Vector3& V2, const Vector3& V3) {
    const Vector3 V1xV2 = cross(V1, V2);
    const Vector3 V1xP2 = cross(V1, P2);
    const Vector3 P1xV2 = cross(P1, V2);
    const Vector3 P1xP2 = cross(P1, P2);
    const double a3 = dot(V1xV2, V3);
    const double a2 = dot(V1xV2, P3) + dot(V1xP2, V3) + dot(P1xV2, V3);
    const double a1 = dot(V1xP2, P3) + dot(P1xV2, P3) + dot(P1xP2, V3);
    const double a0 = dot(P1xP2, P3);
    // The comparison is relative, so it does not depend on the scene's scale, and it includes
    // equality, so a3 = a2 = 0 never reaches the division below. With a3 = 1e-12 and a2 = 1 the
    // cubic term is dropped.
    if (std::abs(a3) <= kLeadingRatio * std::abs(a2)) {
        return {0.0, std::abs(a2) <= kLeadingRatio * std::abs(a1) ? 0.0 : a2, a1, a0};
    }
    return {1.0, a2 / a3, a1 / a3, a0 / a3};
}

int coplanarityRoots(const CoplanarityPolynomial& polynomial, double low, double high, double (&roots)[3]) {
    double all[3];
    const int found = realRoots(polynomial, all);
    int count = 0;
    for (int k = 0; k < found; ++k) {
        // A root that is not a number fails both comparisons.
        if (all[k] >= low && all[k] < high) {
            roots[count++] = all[k];
        }
    }
    // firstContact relies on this order to find the earliest contact.
    std::sort(roots, roots + count);
    return count;
}

ContinuousContact vertexTriangleContact(const MovingPoint (&triangle)[3], const MovingPoint& vertex,
                                        double distance, double low, double high) {
    // Measuring from the first corner leaves only relative motion. If all four points move alike,
    // the polynomial is constant and there is no root, even for a vertex already on the triangle.
    const Vector3 origin = triangle[0].start;
    const Vector3 motion = triangle[0].motion;
    const CoplanarityPolynomial polynomial =
        coplanarityCubic(triangle[1].start - origin, triangle[2].start - origin, vertex.start - origin,
                         triangle[1].motion - motion, triangle[2].motion - motion, vertex.motion - motion);
    return firstContact(polynomial, low, high,
                        [&](double t) { return vertexTriangleAt(triangle, vertex, t, distance); });
}

ContinuousContact edgeEdgeContact(const MovingPoint (&first)[2], const MovingPoint (&second)[2],
                                  double distance, double low, double high) {
    // The first end of `first` is the reference point here. Swapping the two edges swaps `weights`
    // with `partnerWeights` in the result.
    const Vector3 origin = first[0].start;
    const Vector3 motion = first[0].motion;
    const CoplanarityPolynomial polynomial =
        coplanarityCubic(first[1].start - origin, second[0].start - origin, second[1].start - origin,
                         first[1].motion - motion, second[0].motion - motion, second[1].motion - motion);
    return firstContact(polynomial, low, high,
                        [&](double t) { return edgeEdgeAt(first, second, t, distance); });
}
