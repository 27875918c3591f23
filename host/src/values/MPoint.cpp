/*
 * Handles homogeneous points as row vectors multiplied from the left of a matrix. Differences and
 * comparisons use the stored coordinates as they are, so points with different w values must be
 * cartesianized first, as distanceTo does on copies.
 */
#include <maya/MPoint.h>

#include <maya/MMatrix.h>

#include <cmath>

const MPoint MPoint::origin(0.0, 0.0, 0.0, 1.0);

double MPoint::operator[](unsigned index) const {
    // The cast lets both overloads share one switch; the value is only read here.
    return const_cast<MPoint&>(*this)[index];
}

// An index above 2 gives w, with no range error.
double& MPoint::operator[](unsigned index) {
    switch (index) {
    case 0:
        return x;
    case 1:
        return y;
    case 2:
        return z;
    default:
        return w;
    }
}

MStatus MPoint::get(double values[4]) const {
    values[0] = x;
    values[1] = y;
    values[2] = z;
    values[3] = w;
    return MS::kSuccess;
}

MVector MPoint::operator-(const MPoint& other) const {
    return {x - other.x, y - other.y, z - other.z};
}

// The product includes w, so row 3 translates: (1, 0, 0, 1) with row 3 at (5, 0, 0, 1) and no
// rotation gives x = 6.
MPoint MPoint::operator*(const MMatrix& m) const {
    MPoint result;
    for (unsigned column = 0; column < 4; ++column) {
        result[column] = x * m(0, column) + y * m(1, column) + z * m(2, column) + w * m(3, column);
    }
    return result;
}

MPoint& MPoint::operator*=(const MMatrix& matrix) {
    return *this = *this * matrix;
}
MPoint& MPoint::operator+=(const MVector& offset) {
    return *this = *this + offset;
}
MPoint& MPoint::operator-=(const MVector& offset) {
    return *this = *this - offset;
}

// A point with w of zero lies at infinity and is left unchanged.
MPoint& MPoint::cartesianize() {
    // Dividing by a w of one changes no coordinate, and nearly every point has it.
    if (w != 0.0 && w != 1.0) {
        x /= w;
        y /= w;
        z /= w;
        w = 1.0;
    }
    return *this;
}

// Keeps w, so (1, 2, 3, 2) becomes (2, 4, 6, 2).
MPoint& MPoint::homogenize() {
    x *= w;
    y *= w;
    z *= w;
    return *this;
}

double MPoint::distanceTo(const MPoint& other) const {
    MPoint a(*this);
    MPoint b(other);
    return (a.cartesianize() - b.cartesianize()).length();
}

bool MPoint::isEquivalent(const MPoint& other, double tolerance) const {
    return std::fabs(x - other.x) <= tolerance && std::fabs(y - other.y) <= tolerance &&
           std::fabs(z - other.z) <= tolerance && std::fabs(w - other.w) <= tolerance;
}

MPoint operator*(double factor, const MPoint& point) {
    return point * factor;
}
