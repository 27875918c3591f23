#pragma once

#include <maya/MStatus.h>
#include <maya/MVector.h>

class MMatrix;

// A homogeneous point; a point times a matrix is a row vector (x, y, z, w) times the 4x4 matrix.
class MPoint {
public:
    MPoint() = default;
    MPoint(double xValue, double yValue, double zValue = 0.0, double wValue = 1.0)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}
    MPoint(const double values[3]) : x(values[0]), y(values[1]), z(values[2]) {}
    MPoint(const MVector& vector) : x(vector.x), y(vector.y), z(vector.z) {}

    double operator[](unsigned index) const;
    double& operator[](unsigned index);
    MStatus get(double values[4]) const;

    MPoint operator+(const MVector& offset) const { return {x + offset.x, y + offset.y, z + offset.z, w}; }
    MPoint operator-(const MVector& offset) const { return {x - offset.x, y - offset.y, z - offset.z, w}; }
    MVector operator-(const MPoint& other) const;
    MPoint operator+(const MPoint& other) const { return {x + other.x, y + other.y, z + other.z, w}; }
    MPoint operator*(double factor) const { return {x * factor, y * factor, z * factor, w}; }
    MPoint operator/(double divisor) const { return {x / divisor, y / divisor, z / divisor, w}; }
    MPoint operator*(const MMatrix& matrix) const;
    MPoint& operator*=(const MMatrix& matrix);
    MPoint& operator+=(const MVector& offset);
    MPoint& operator-=(const MVector& offset);
    bool operator==(const MPoint& other) const {
        return x == other.x && y == other.y && z == other.z && w == other.w;
    }
    bool operator!=(const MPoint& other) const { return !(*this == other); }

    // Divides x, y and z by w and sets w to 1 (no change when w is 0).
    MPoint& cartesianize();
    // Multiplies x, y and z by w.
    MPoint& homogenize();
    double distanceTo(const MPoint& other) const;
    bool isEquivalent(const MPoint& other, double tolerance = 1.0e-10) const;

    static const MPoint origin;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 1.0;
};

MPoint operator*(double factor, const MPoint& point);
