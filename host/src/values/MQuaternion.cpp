/*
 * Represents rotations as quaternions and converts them to and from axis-angle form, vector pairs
 * and row-vector matrices. Products read left to right, matching the matrix convention: the left
 * rotation acts first. Conversions out of a quaternion normalize a copy first, so a non-unit value
 * still gives a pure rotation.
 */
#include <maya/MQuaternion.h>

#include <algorithm>
#include <cmath>

const MQuaternion MQuaternion::identity;

MQuaternion::MQuaternion(double angle, const MVector& axis) {
    setAxisAngle(axis, angle);
}

// Builds the shortest turn that takes one direction to the other; the lengths of the two vectors
// do not matter.
MQuaternion::MQuaternion(const MVector& from, const MVector& to) {
    const MVector a = from.normal();
    const MVector b = to.normal();
    // Rounding can push the dot product just past 1, where acos would return NaN.
    const double cosine = std::clamp(a * b, -1.0, 1.0);
    MVector axis = a ^ b;
    if (axis.length() < 1.0e-12) {
        if (cosine > 0.0) {
            return; // already aligned: the identity
        }
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        axis = a ^ MVector::xAxis;
        // When `from` lies along x, the first cross product vanishes and y serves instead: (1, 0,
        // 0) to (-1, 0, 0) becomes a half turn about z.
        if (axis.length() < 1.0e-6) {
            axis = a ^ MVector::yAxis;
        }
    }
    setAxisAngle(axis, std::acos(cosine));
}

// Uses half the angle, so 90 degrees about z stores about 0.7071 in both z and w. The axis need
// not be unit length.
MQuaternion& MQuaternion::setAxisAngle(const MVector& axis, double angle) {
    const MVector unit = axis.normal();
    const double half = 0.5 * angle;
    const double s = std::sin(half);
    x = unit.x * s;
    y = unit.y * s;
    z = unit.z * s;
    w = std::cos(half);
    return *this;
}

// Returns false when there is no vector part and so no defined axis; z is then handed back as a
// placeholder. Using atan2 keeps small angles accurate, where acos of a value near 1 loses digits.
bool MQuaternion::getAxisAngle(MVector& axis, double& angle) const {
    const MQuaternion unit = normal();
    const double s = std::sqrt(unit.x * unit.x + unit.y * unit.y + unit.z * unit.z);
    angle = 2.0 * std::atan2(s, unit.w);
    axis = s > 0.0 ? MVector(unit.x / s, unit.y / s, unit.z / s) : MVector::zAxis;
    return s > 0.0;
}

MMatrix MQuaternion::asMatrix() const {
    const MQuaternion q = normal();
    MMatrix m;
    // Row-vector form: the transpose of the usual column-vector rotation matrix.
    m(0, 0) = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
    m(0, 1) = 2.0 * (q.x * q.y + q.z * q.w);
    m(0, 2) = 2.0 * (q.x * q.z - q.y * q.w);
    m(1, 0) = 2.0 * (q.x * q.y - q.z * q.w);
    m(1, 1) = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
    m(1, 2) = 2.0 * (q.y * q.z + q.x * q.w);
    m(2, 0) = 2.0 * (q.x * q.z + q.y * q.w);
    m(2, 1) = 2.0 * (q.y * q.z - q.x * q.w);
    m(2, 2) = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);
    return m;
}

// Expects a pure rotation, so scale and shear must be removed beforehand. The branches choose a
// component that is far from zero, because the others are divided by s, four times that component.
// A half turn about x has diagonal (1, -1, -1): the trace is -1, the second branch gives s = 4,
// and the result is x = 1, w = 0.
MQuaternion& MQuaternion::operator=(const MMatrix& m) {
    // Shepperd's method on the row-vector rotation matrix.
    const double trace = m(0, 0) + m(1, 1) + m(2, 2);
    if (trace > 0.0) {
        const double s = 2.0 * std::sqrt(trace + 1.0);
        w = 0.25 * s;
        x = (m(1, 2) - m(2, 1)) / s;
        y = (m(2, 0) - m(0, 2)) / s;
        z = (m(0, 1) - m(1, 0)) / s;
    } else if (m(0, 0) > m(1, 1) && m(0, 0) > m(2, 2)) {
        const double s = 2.0 * std::sqrt(1.0 + m(0, 0) - m(1, 1) - m(2, 2));
        w = (m(1, 2) - m(2, 1)) / s;
        x = 0.25 * s;
        y = (m(1, 0) + m(0, 1)) / s;
        z = (m(2, 0) + m(0, 2)) / s;
    } else if (m(1, 1) > m(2, 2)) {
        const double s = 2.0 * std::sqrt(1.0 + m(1, 1) - m(0, 0) - m(2, 2));
        w = (m(2, 0) - m(0, 2)) / s;
        x = (m(1, 0) + m(0, 1)) / s;
        y = 0.25 * s;
        z = (m(2, 1) + m(1, 2)) / s;
    } else {
        const double s = 2.0 * std::sqrt(1.0 + m(2, 2) - m(0, 0) - m(1, 1));
        w = (m(0, 1) - m(1, 0)) / s;
        x = (m(2, 0) + m(0, 2)) / s;
        y = (m(2, 1) + m(1, 2)) / s;
        z = 0.25 * s;
    }
    return *this;
}

MQuaternion MQuaternion::operator*(const MQuaternion& r) const {
    // Rotating by *this first and then by r is the Hamilton product r * this.
    const MQuaternion& l = *this;
    return {r.w * l.x + r.x * l.w + r.y * l.z - r.z * l.y, r.w * l.y - r.x * l.z + r.y * l.w + r.z * l.x,
            r.w * l.z + r.x * l.y - r.y * l.x + r.z * l.w, r.w * l.w - r.x * l.x - r.y * l.y - r.z * l.z};
}

// Dividing by the squared length makes this a true inverse for non-unit values too. Zero has none
// and yields the identity.
MQuaternion MQuaternion::inverse() const {
    const double norm2 = x * x + y * y + z * z + w * w;
    if (norm2 == 0.0) {
        return MQuaternion();
    }
    return {-x / norm2, -y / norm2, -z / norm2, w / norm2};
}

MQuaternion MQuaternion::normal() const {
    const double size = std::sqrt(x * x + y * y + z * z + w * w);
    if (size == 0.0) {
        return MQuaternion();
    }
    return {x / size, y / size, z / size, w / size};
}

// The tolerance bounds the sum of the four component differences, not each one.
bool MQuaternion::isEquivalent(const MQuaternion& other, double tolerance) const {
    // q and -q are the same rotation.
    const double same =
        std::fabs(x - other.x) + std::fabs(y - other.y) + std::fabs(z - other.z) + std::fabs(w - other.w);
    const double opposite =
        std::fabs(x + other.x) + std::fabs(y + other.y) + std::fabs(z + other.z) + std::fabs(w + other.w);
    return std::min(same, opposite) <= tolerance;
}
