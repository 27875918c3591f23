// The button constraint's frame on its triangle.
#include "nodes/constraints/ButtonFrame.h"

namespace weftrix {
namespace {

// Builds a centroid and three axes from a triangle: referenceDirection picks an edge, scaleToUnit
// normalizes the normal and that edge, and their cross product completes the frame.
Vector3 referenceDirection(const Vector3& p1, const Vector3& p2, const Vector3& p3, ReferenceEdge edge) {
    switch (edge) {
    case ReferenceEdge::Second:
        return p3 - p2;
    case ReferenceEdge::Third:
        return p1 - p3;
    case ReferenceEdge::First:
        break;
    }
    return p2 - p1;
}

// v / |v| when |v|^2 > 1e-20; false for a shorter one.
bool scaleToUnit(Vector3& v) {
    const double squaredLength = dot(v, v);
    // Negated so that a NaN length is refused as well.
    if (!(squaredLength > 1e-20)) {
        return false;
    }
    v = (1.0 / std::sqrt(squaredLength)) * v;
    return true;
}

} // namespace

ButtonFrame buttonFrame(const Vector3& p1, const Vector3& p2, const Vector3& p3, ReferenceEdge edge) {
    ButtonFrame frame;
    frame.centroid = (1.0 / 3.0) * (p1 + p2 + p3);
    Vector3 normal = cross(p1 - p3, p2 - p3);
    Vector3 reference = referenceDirection(p1, p2, p3, edge);
    frame.oriented = scaleToUnit(normal) && scaleToUnit(reference);
    // The edge lies in the triangle's plane, at right angles to the normal, so two unit vectors
    // give a unit x axis. When oriented is false the axes are filled in but not all normalized, so
    // callers must test it first.
    frame.axes[0] = cross(normal, reference);
    frame.axes[1] = normal;
    frame.axes[2] = reference;
    return frame;
}

} // namespace weftrix
