// The rigid motion of an impact zone: mean translation and a rotation from its angular momentum.
#include "solver/collision/RigidZoneMotion.h"

#include <cmath>

namespace {

// The solution of I w = L for the symmetric 3x3 matrix I (row by row), by Cramer's rule; false when I is
// singular.
bool solveSymmetric(const double (&I)[9], const Vector3& L, Vector3& w) {
    const Vector3 c0{I[0], I[3], I[6]};
    const Vector3 c1{I[1], I[4], I[7]};
    const Vector3 c2{I[2], I[5], I[8]};
    const double det = dot(c0, cross(c1, c2));
    // Tested before the division; w stays unwritten on failure, so the caller must check the
    // result.
    if (det == 0.0 || !std::isfinite(det)) {
        return false;
    }
    w = {dot(L, cross(c1, c2)) / det, dot(c0, cross(L, c2)) / det, dot(c0, cross(c1, L)) / det};
    return true;
}

} // namespace

Vector3 RigidMotion::apply(const Vector3& start) const {
    const Vector3 r = start - centre;
    // With no rotation the detour through the centre is skipped, and the axis, which may be unset,
    // is not used.
    if (!(angle != 0.0)) {
        return start + translation;
    }
    const Vector3 along = dot(axis, r) * axis;
    const Vector3 across = r - along;
    // Rodrigues' rotation about the centre: the part along the axis is kept and the rest turns. It
    // needs a unit axis. A quarter turn about z takes r = (1, 0, 0) to (0, 1, 0).
    return centre + translation + along + std::cos(angle) * across + std::sin(angle) * cross(axis, across);
}

// `ends` must hold at least as many points as `starts`, in the same order.
RigidMotion rigidMotionOf(std::span<const Vector3> starts, std::span<const Vector3> ends) {
    RigidMotion motion;
    const double n = static_cast<double>(starts.size());
    if (starts.empty()) {
        return motion;
    }
    for (std::size_t k = 0; k < starts.size(); ++k) {
        motion.centre += starts[k];
        motion.translation += ends[k] - starts[k];
    }
    motion.centre = (1.0 / n) * motion.centre;
    motion.translation = (1.0 / n) * motion.translation;
    Vector3 momentum;
    double inertia[9] = {};
    // A second pass, because offsets and relative displacements need the finished means.
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const Vector3 r = starts[k] - motion.centre;
        const Vector3 d = ends[k] - starts[k] - motion.translation;
        momentum += cross(r, d);
        const double rr = dot(r, r);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                // Two points at x = -1 and x = 1 give the diagonal 0, 2, 2, whose determinant is
                // zero: no rotation is found for them.
                inertia[3 * i + j] += (i == j ? rr : 0.0) - r[i] * r[j];
            }
        }
    }
    Vector3 omega;
    if (!solveSymmetric(inertia, momentum, omega)) {
        return motion;
    }
    // Displacements stand in for velocities over a unit of time, so the length of omega is the
    // angle in radians.
    motion.angle = length(omega);
    if (motion.angle != 0.0 && std::isfinite(motion.angle)) {
        motion.axis = (1.0 / motion.angle) * omega;
    } else {
        // An angle that is not finite falls back to the mean translation.
        motion.angle = 0.0;
    }
    return motion;
}
