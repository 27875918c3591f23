#pragma once

#include <maya/MPoint.h>
#include <maya/MVector.h>

#include <algorithm>
#include <array>
#include <cmath>

// A polygon's normal and whether it has an area. Inline: every triangle of a mesh walk or a tree build asks,
// and a call per triangle into the library costs more than the sums.
namespace wfhost {

// Newell's normal of a closed polygon: twice its vector area, zero for a polygon without area.
inline MVector newellNormal(const MPoint* corners, int count) {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    for (int i = 0; i < count; ++i) {
        const MPoint& a = corners[i];
        const MPoint& b = corners[i + 1 < count ? i + 1 : 0];
        x += (a.y - b.y) * (a.z + b.z);
        y += (a.z - b.z) * (a.x + b.x);
        z += (a.x - b.x) * (a.y + b.y);
    }
    return {x, y, z};
}

// What MPoint::cartesianize makes of a point's x, y and z, without dividing for the usual w of one.
inline std::array<double, 3> cartesian(const MPoint& p) {
    if (p.w == 1.0 || p.w == 0.0) {
        return {p.x, p.y, p.z};
    }
    return {p.x / p.w, p.y / p.w, p.z / p.w};
}

// The square of MPoint::distanceTo, by the same sums: its root is the same distance to the last bit.
inline double squaredDistance(const MPoint& a, const MPoint& b) {
    const std::array<double, 3> p = cartesian(a);
    const std::array<double, 3> q = cartesian(b);
    const double dx = p[0] - q[0];
    const double dy = p[1] - q[1];
    const double dz = p[2] - q[2];
    return dx * dx + dy * dy + dz * dz;
}

inline double lengthOf(const MVector& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Areas and turns are measured against the polygon's own size, so that scaling it changes nothing. The
// largest distance is found from the squares with one root, which gives what the largest root gives, as the
// root keeps order.
inline double toleranceFor(const MPoint* corners, int count) {
    double sizeSquared = 0.0;
    for (int i = 1; i < count; ++i) {
        sizeSquared = std::max(sizeSquared, squaredDistance(corners[i], corners[0]));
    }
    const double size = std::sqrt(sizeSquared);
    return 1.0e-12 * size * size;
}

// Whether a polygon has an area (against its own size), which is what a valid triangulation needs.
// Always inlined, so that a walk over triangles gets the sums for three corners unrolled.
[[gnu::always_inline]] inline bool hasArea(const MPoint* corners, int count) {
    const MVector normal = newellNormal(corners, count);
    // Nearly every polygon of a mesh has an area many orders above its tolerance: its squared normal
    // beats twice the squared tolerance, taken without roots, by far more than their rounding. Only the
    // others, and polygons of sizes whose squares could leave the doubles' range, take the roots.
    double sizeSquared = 0.0;
    for (int i = 1; i < count; ++i) {
        sizeSquared = std::max(sizeSquared, squaredDistance(corners[i], corners[0]));
    }
    const double normalSquared = normal.x * normal.x + normal.y * normal.y + normal.z * normal.z;
    if (sizeSquared > 1e-100 && sizeSquared < 1e100 && normalSquared > 2e-24 * sizeSquared * sizeSquared) {
        return true;
    }
    return lengthOf(normal) > toleranceFor(corners, count);
}

} // namespace wfhost
