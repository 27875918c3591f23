#pragma once

#include <maya/MMatrix.h>
#include <maya/MQuaternion.h>
#include <maya/MSpace.h>
#include <maya/MStatus.h>
#include <maya/MVector.h>

// A matrix seen as scale, shear, rotation and translation, applied in that order to row vectors:
// M = S * H * R * T. Euler angles use R = Rx * Ry * Rz for the order kXYZ.
class MTransformationMatrix {
public:
    enum RotationOrder { kInvalid, kXYZ, kYZX, kZXY, kXZY, kYXZ, kZYX, kLast };

    MTransformationMatrix() = default;
    MTransformationMatrix(const MMatrix& matrix);

    MMatrix asMatrix() const;
    MMatrix asMatrixInverse() const { return asMatrix().inverse(); }

    MVector getTranslation(MSpace::Space space, MStatus* status = nullptr) const;
    MVector translation(MSpace::Space space, MStatus* status = nullptr) const {
        return getTranslation(space, status);
    }
    MStatus setTranslation(const MVector& translation, MSpace::Space space);

    // The rotation left once scale and shear are taken out.
    MQuaternion rotation() const { return rotation_; }
    MStatus setRotationQuaternion(double x, double y, double z, double w);
    // Euler angles in radians; only kXYZ is supported (the y angle lies in [-pi/2, pi/2]).
    MStatus getRotation(double angles[3], RotationOrder& order) const;
    MStatus setRotation(const double angles[3], RotationOrder order);

    MStatus getScale(double scale[3], MSpace::Space space) const;
    MStatus setScale(const double scale[3], MSpace::Space space);
    MStatus getShear(double shear[3], MSpace::Space space) const;

private:
    MVector translation_;
    MQuaternion rotation_;
    double scale_[3] = {1.0, 1.0, 1.0};
    double shear_[3] = {0.0, 0.0, 0.0}; // xy, xz, yz
};
