#pragma once

#include <maya/MMatrix.h>
#include <maya/MVector.h>

// A rotation as a unit quaternion (x, y, z, w). `a * b` rotates by a, then by b, so that
// (a * b).asMatrix() == a.asMatrix() * b.asMatrix().
class MQuaternion {
public:
    MQuaternion() = default;
    MQuaternion(double xValue, double yValue, double zValue, double wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}
    MQuaternion(double angle, const MVector& axis);
    // The rotation of least angle that turns `from` into `to`.
    MQuaternion(const MVector& from, const MVector& to);

    MQuaternion& setAxisAngle(const MVector& axis, double angle);
    bool getAxisAngle(MVector& axis, double& angle) const;
    MMatrix asMatrix() const;
    MQuaternion& operator=(const MMatrix& rotation);

    MQuaternion operator*(const MQuaternion& right) const;
    MQuaternion inverse() const;
    MQuaternion conjugate() const { return {-x, -y, -z, w}; }
    MQuaternion normal() const;
    bool isEquivalent(const MQuaternion& other, double tolerance = 1.0e-10) const;

    static const MQuaternion identity;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 1.0;
};
