// Polygon geometry that the host's meshes share: Newell normals, triangulation, nearest points on triangles.
#include "geometry/PolygonGeometry.h"

#include "geometry/PolygonMeasures.h"

#include <algorithm>
#include <cmath>

namespace wfhost {

namespace {

// A corner after one coordinate has been dropped: x and y here are the two kept axes in the order
// projectOntoPlane picks them, not the mesh's own x and y.
struct Point2 {
    double x;
    double y;
};

// Twice the signed area of triangle (o, a, b), positive when o, a, b turn counter-clockwise:
// (0,0), (1,0), (0,1) gives 1. Being a length squared, it can be held against toleranceFor's
// result.
double cross(const Point2& o, const Point2& a, const Point2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The corners in the plane of the polygon, seen from the side its normal points to, so that the polygon
// winds counter-clockwise.
std::vector<Point2> projectOntoPlane(const MPoint* corners, int count, const MVector& normal) {
    const double ax = std::abs(normal.x);
    const double ay = std::abs(normal.y);
    const double az = std::abs(normal.z);
    // Dropping the axis the normal leans along most keeps the flattened polygon from collapsing to
    // a line. Ties go to the lower axis.
    const int drop = ax >= ay && ax >= az ? 0 : (ay >= az ? 1 : 2);
    // Taking the kept axes in cyclic order preserves handedness: dropping z keeps (x, y), dropping
    // y keeps (z, x). Only a negative normal component then needs the mirroring by `sign`.
    const int first = (drop + 1) % 3;
    const int second = (drop + 2) % 3;
    const double sign = normal[drop] < 0.0 ? -1.0 : 1.0;
    std::vector<Point2> flat(count);
    for (int i = 0; i < count; ++i) {
        flat[i] = {corners[i][first], sign * corners[i][second]};
    }
    return flat;
}

MPoint closestPointOnSegment(const MPoint& p, const MPoint& a, const MPoint& b) {
    const MVector ab = b - a;
    const double lengthSquared = ab * ab;
    const double t = lengthSquared > 0.0 ? std::clamp(((p - a) * ab) / lengthSquared, 0.0, 1.0) : 0.0;
    return a + ab * t;
}

// Needs a, b, c counter-clockwise; a point on a side, or outside it by no more than the tolerance,
// counts as in.
bool insideOrOn(const Point2& p, const Point2& a, const Point2& b, const Point2& c, double tolerance) {
    return cross(a, b, p) >= -tolerance && cross(b, c, p) >= -tolerance && cross(c, a, p) >= -tolerance;
}

// Relies on the counter-clockwise winding from projectOntoPlane, where a negative turn is a reflex
// corner. Straight corners pass.
bool isConvex(const std::vector<Point2>& flat, double tolerance) {
    const int count = static_cast<int>(flat.size());
    for (int i = 0; i < count; ++i) {
        if (cross(flat[(i + count - 1) % count], flat[i], flat[(i + 1) % count]) < -tolerance) {
            return false;
        }
    }
    return true;
}

// Each round removes one corner, so five corners give two ears plus the closing triangle. On
// failure the ears already cut stay in `result`, and the caller has to clear them.
bool clipEars(const std::vector<Point2>& flat, double tolerance, PolygonTriangulation& result) {
    std::vector<int> left(flat.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = static_cast<int>(i);
    }
    while (left.size() > 3) {
        const int count = static_cast<int>(left.size());
        bool clipped = false;
        for (int k = 0; k < count && !clipped; ++k) {
            const int previous = left[(k + count - 1) % count];
            const int current = left[k];
            const int next = left[(k + 1) % count];
            // A reflex or straight corner is no ear, but it stays in `left` and may become one
            // once a neighbour is cut.
            if (cross(flat[previous], flat[current], flat[next]) <= tolerance) {
                continue;
            }
            // Corners on the triangle's border block it too, so the cut from previous to next does
            // not run through another corner.
            const bool blocked = std::any_of(left.begin(), left.end(), [&](int other) {
                return other != previous && other != current && other != next &&
                       insideOrOn(flat[other], flat[previous], flat[current], flat[next], tolerance);
            });
            if (!blocked) {
                result.triangles.push_back({previous, current, next});
                left.erase(left.begin() + k);
                clipped = true;
            }
        }
        if (!clipped) {
            // A round without an ear leaves `left` unchanged, so a further round would repeat it
            // forever.
            return false;
        }
    }
    result.triangles.push_back({left[0], left[1], left[2]});
    return true;
}

} // namespace

PolygonTriangulation triangulatePolygon(const MPoint* corners, int count) {
    PolygonTriangulation result;
    if (count < 3) {
        return result;
    }
    const double tolerance = toleranceFor(corners, count);
    const MVector normal = newellNormal(corners, count);
    // Negated so that a normal that is not a number is also turned away.
    if (!(lengthOf(normal) > tolerance)) {
        return result; // no area
    }
    const std::vector<Point2> flat = projectOntoPlane(corners, count, normal);
    if (isConvex(flat, tolerance)) {
        // Four corners give {0, 1, 2} and {0, 2, 3}.
        for (int i = 1; i + 1 < count; ++i) {
            result.triangles.push_back({0, i, i + 1});
        }
        result.valid = true;
        return result;
    }
    result.valid = clipEars(flat, tolerance, result);
    if (!result.valid) {
        result.triangles.clear();
    }
    return result;
}

MPoint closestPointOnTriangle(const MPoint& p, const MPoint& a, const MPoint& b, const MPoint& c) {
    // Voronoi regions of the corners, then of the edges, then the face.
    const MVector ab = b - a;
    const MVector ac = c - a;
    const MVector ap = p - a;
    const double d1 = ab * ap;
    const double d2 = ac * ap;
    if (d1 <= 0.0 && d2 <= 0.0) {
        return a;
    }
    const MVector bp = p - b;
    const double d3 = ab * bp;
    const double d4 = ac * bp;
    // As bc is ac - ab, d4 - d3 is bc · bp; d4 <= d3 therefore means p does not lie past b towards
    // c.
    if (d3 >= 0.0 && d4 <= d3) {
        return b;
    }
    const double vc = d1 * d4 - d3 * d2;
    // With a (0,0,0), b (2,0,0), c (0,2,0) and p (1,-1,0), d1 is 2, d3 is -2 and vc is -8, so the
    // answer is halfway along ab, (1,0,0).
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) {
        return a + ab * (d1 / (d1 - d3));
    }
    const MVector cp = p - c;
    const double d5 = ab * cp;
    const double d6 = ac * cp;
    if (d6 >= 0.0 && d5 <= d6) {
        return c;
    }
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) {
        return a + ac * (d2 / (d2 - d6));
    }
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    const double denominator = va + vb + vc;
    if (!(denominator > 0.0)) {
        // A triangle without area is its longest side.
        MPoint best = closestPointOnSegment(p, a, b);
        for (const MPoint& candidate : {closestPointOnSegment(p, b, c), closestPointOnSegment(p, c, a)}) {
            if (candidate.distanceTo(p) < best.distanceTo(p)) {
                best = candidate;
            }
        }
        return best;
    }
    // va, vb and vc are the corners' weights before scaling; a's share is implied, since the three
    // sum to one.
    return a + ab * (vb / denominator) + ac * (vc / denominator);
}

} // namespace wfhost
