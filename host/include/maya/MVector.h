/*
 * Holds three doubles and the arithmetic on them. The component-wise operators return new vectors,
 * while the compound assignments and normalize work on the vector itself. Matrices, points and
 * quaternions are only declared here, so code that uses those operations includes their headers.
 */
#pragma once

#include <maya/MStatus.h>

class MMatrix;
class MPoint;
class MQuaternion;

// A direction in space. `*` between vectors is the dot product, `^` the cross product; a vector times a
// matrix is a row vector times the matrix's upper 3x3 (translation does not move directions).
class MVector {
public:
    enum Axis { kXaxis, kYaxis, kZaxis, kWaxis };

    MVector() = default;
    MVector(double xValue, double yValue, double zValue = 0.0) : x(xValue), y(yValue), z(zValue) {}
    // The array must hold at least three values, since the parameter is really a pointer and its
    // size is not checked.
    MVector(const double values[3]) : x(values[0]), y(values[1]), z(values[2]) {}
    MVector(const MPoint& point);

    // An index other than 0 or 1 yields z, so an index past the end, such as 3, is not reported.
    double operator[](unsigned index) const { return index == 0 ? x : (index == 1 ? y : z); }
    double& operator[](unsigned index) { return index == 0 ? x : (index == 1 ? y : z); }
    double operator()(unsigned index) const { return (*this)[index]; }
    MStatus get(double values[3]) const;

    MVector operator+(const MVector& other) const { return {x + other.x, y + other.y, z + other.z}; }
    MVector operator-(const MVector& other) const { return {x - other.x, y - other.y, z - other.z}; }
    MVector operator-() const { return {-x, -y, -z}; }
    MVector operator*(double factor) const { return {x * factor, y * factor, z * factor}; }
    // The divisor is not checked: dividing (1, 0, 0) by zero gives an infinity and two NaNs.
    MVector operator/(double divisor) const { return {x / divisor, y / divisor, z / divisor}; }
    double operator*(const MVector& other) const { return x * other.x + y * other.y + z * other.z; }
    // The order matters: xAxis ^ yAxis is (0, 0, 1), and swapping them gives (0, 0, -1). In C++ ^
    // binds more loosely than + and ==, so a ^ b + c means a ^ (b + c); put the product in
    // parentheses.
    MVector operator^(const MVector& other) const {
        return {y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x};
    }
    MVector operator*(const MMatrix& matrix) const;
    MVector& operator*=(const MMatrix& matrix);
    MVector& operator+=(const MVector& other);
    MVector& operator-=(const MVector& other);
    MVector& operator*=(double factor);
    MVector& operator/=(double divisor);
    // Exact comparison, so results that differ by rounding are unequal; isEquivalent takes a
    // tolerance.
    bool operator==(const MVector& other) const { return x == other.x && y == other.y && z == other.z; }
    bool operator!=(const MVector& other) const { return !(*this == other); }

    double length() const;
    MVector normal() const;
    MStatus normalize();
    double angle(const MVector& other) const;
    bool isEquivalent(const MVector& other, double tolerance = 1.0e-10) const;
    // Parallel (or antiparallel) when | |a.b| / (|a| |b|) - 1 | <= tolerance; a zero vector is parallel to
    // none.
    bool isParallel(const MVector& other, double tolerance = 1.0e-10) const;
    MVector rotateBy(const MQuaternion& rotation) const;

    static const MVector zero;
    static const MVector xAxis;
    static const MVector yAxis;
    static const MVector zAxis;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// A free function, because a member operator cannot have the number on its left.
MVector operator*(double factor, const MVector& vector);
