/*
 * Provides direction and offset arithmetic on three doubles, with products taken as row vector
 * times matrix. Compound operators compute the full result before assigning it, so no component is
 * read after being changed. Zero-length vectors have no direction, and the methods that need one
 * handle them explicitly.
 */
#include <maya/MVector.h>

#include <maya/MMatrix.h>
#include <maya/MPoint.h>
#include <maya/MQuaternion.h>

#include <algorithm>
#include <cmath>

const MVector MVector::zero(0.0, 0.0, 0.0);
const MVector MVector::xAxis(1.0, 0.0, 0.0);
const MVector MVector::yAxis(0.0, 1.0, 0.0);
const MVector MVector::zAxis(0.0, 0.0, 1.0);

// Takes the coordinates as stored, without dividing by w.
MVector::MVector(const MPoint& point) : x(point.x), y(point.y), z(point.z) {}

MStatus MVector::get(double values[3]) const {
    values[0] = x;
    values[1] = y;
    values[2] = z;
    return MS::kSuccess;
}

// Leaves out row 3, so translation does not move a direction.
MVector MVector::operator*(const MMatrix& m) const {
    return {x * m(0, 0) + y * m(1, 0) + z * m(2, 0), x * m(0, 1) + y * m(1, 1) + z * m(2, 1),
            x * m(0, 2) + y * m(1, 2) + z * m(2, 2)};
}

MVector& MVector::operator*=(const MMatrix& matrix) {
    return *this = *this * matrix;
}
MVector& MVector::operator+=(const MVector& other) {
    return *this = *this + other;
}
MVector& MVector::operator-=(const MVector& other) {
    return *this = *this - other;
}
MVector& MVector::operator*=(double factor) {
    return *this = *this * factor;
}
MVector& MVector::operator/=(double divisor) {
    return *this = *this / divisor;
}

double MVector::length() const {
    return std::sqrt(x * x + y * y + z * z);
}

// A zero vector comes back unchanged instead of as NaN, which MTransformationMatrix relies on for
// flattened rows.
MVector MVector::normal() const {
    const double size = length();
    return size > 0.0 ? *this / size : *this;
}

MStatus MVector::normalize() {
    *this = normal();
    return MS::kSuccess;
}

double MVector::angle(const MVector& other) const {
    const double sizes = length() * other.length();
    if (sizes == 0.0) {
        return 0.0;
    }
    // Clamping keeps rounding from pushing parallel vectors outside the domain of acos.
    return std::acos(std::clamp((*this * other) / sizes, -1.0, 1.0));
}

bool MVector::isEquivalent(const MVector& other, double tolerance) const {
    return (*this - other).length() <= tolerance;
}

bool MVector::isParallel(const MVector& other, double tolerance) const {
    const double sizes = length() * other.length();
    if (sizes == 0.0) {
        return false;
    }
    return std::fabs(std::fabs(*this * other) / sizes - 1.0) <= tolerance;
}

// asMatrix normalizes, so a non-unit quaternion does not stretch the vector.
MVector MVector::rotateBy(const MQuaternion& rotation) const {
    return *this * rotation.asMatrix();
}

MVector operator*(double factor, const MVector& vector) {
    return vector * factor;
}
