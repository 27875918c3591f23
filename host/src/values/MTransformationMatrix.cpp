/*
 * Splits a matrix into scale, shear, rotation and translation, lets each be read or set alone, and
 * multiplies them together again. The rotation is held as a quaternion, and angles are in radians.
 * The constructor and asMatrix must agree on the order scale, shear, rotation, with translation in
 * row 3, or a round trip would change the matrix.
 */
#include <maya/MTransformationMatrix.h>

#include <algorithm>
#include <cmath>

namespace {

MVector row(const MMatrix& m, unsigned r) {
    return {m(r, 0), m(r, 1), m(r, 2)};
}

// Taking the other two axes in cyclic order gives the right signs for row vectors: for y, a is z
// and b is x, so -sin lands in m(0, 2), where getRotation looks for it.
MMatrix axisRotation(unsigned axis, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const unsigned a = (axis + 1) % 3;
    const unsigned b = (axis + 2) % 3;
    MMatrix m;
    m(a, a) = c;
    m(a, b) = s;
    m(b, a) = -s;
    m(b, b) = c;
    return m;
}

} // namespace

MTransformationMatrix::MTransformationMatrix(const MMatrix& matrix) {
    translation_ = row(matrix, 3);
    // Gram-Schmidt on the rows gives scale, shear and a rotation: rows = S * H * R.
    MVector a0 = row(matrix, 0);
    MVector a1 = row(matrix, 1);
    MVector a2 = row(matrix, 2);
    scale_[0] = a0.length();
    const MVector r0 = a0.normal();
    double xy = a1 * r0;
    // Removes the part of row 1 along r0. With rows (2, 0, 0) and (3, 4, 0), xy is 3, the
    // remainder is (0, 4, 0), scale is 4 and shear is 3 / 4.
    a1 -= r0 * xy;
    scale_[1] = a1.length();
    const MVector r1 = a1.normal();
    double xz = a2 * r0;
    double yz = a2 * r1;
    a2 -= r0 * xz + r1 * yz;
    scale_[2] = a2.length();
    MVector r2 = a2.normal();
    // Shear is stored relative to the row's scale because asMatrix multiplies by that scale
    // afterwards. A flattened row has zero scale, so its shear is set to zero.
    shear_[0] = scale_[1] > 0.0 ? xy / scale_[1] : 0.0;
    shear_[1] = scale_[2] > 0.0 ? xz / scale_[2] : 0.0;
    shear_[2] = scale_[2] > 0.0 ? yz / scale_[2] : 0.0;
    MMatrix rotation;
    const MVector rows[3] = {r0, r1, r2};
    // A quaternion cannot hold a mirror, so a left-handed basis has all three rows and all three
    // scales negated. The signs cancel in asMatrix and shear needs no change. A mirror in x
    // becomes scale (-1, -1, -1) with a half turn about x.
    double sign = ((r0 ^ r1) * r2 < 0.0) ? -1.0 : 1.0;
    for (unsigned r = 0; r < 3; ++r) {
        scale_[r] *= sign;
        for (unsigned c = 0; c < 3; ++c) {
            rotation(r, c) = sign * rows[r][c];
        }
    }
    rotation_ = rotation;
}

MMatrix MTransformationMatrix::asMatrix() const {
    const MMatrix rotation = rotation_.asMatrix();
    const MVector r0 = row(rotation, 0);
    const MVector r1 = row(rotation, 1);
    const MVector r2 = row(rotation, 2);
    const MVector rows[3] = {r0 * scale_[0], (r0 * shear_[0] + r1) * scale_[1],
                             (r0 * shear_[1] + r1 * shear_[2] + r2) * scale_[2]};
    MMatrix m;
    for (unsigned r = 0; r < 3; ++r) {
        for (unsigned c = 0; c < 3; ++c) {
            m(r, c) = rows[r][c];
        }
    }
    for (unsigned c = 0; c < 3; ++c) {
        m(3, c) = translation_[c];
    }
    return m;
}

MVector MTransformationMatrix::getTranslation(MSpace::Space, MStatus* status) const {
    if (status != nullptr) {
        *status = MS::kSuccess;
    }
    return translation_;
}

MStatus MTransformationMatrix::setTranslation(const MVector& translation, MSpace::Space) {
    translation_ = translation;
    return MS::kSuccess;
}

MStatus MTransformationMatrix::setRotationQuaternion(double x, double y, double z, double w) {
    // Normalizing lets callers pass any length; all zeros gives the identity.
    rotation_ = MQuaternion(x, y, z, w).normal();
    return MS::kSuccess;
}

MStatus MTransformationMatrix::getRotation(double angles[3], RotationOrder& order) const {
    order = kXYZ;
    const MMatrix m = rotation_.asMatrix();
    // R = Rx * Ry * Rz has R(0,2) = -sin(y), R(1,2) = sin(x) cos(y), R(0,1) = cos(y) sin(z).
    const double sinY = std::clamp(-m(0, 2), -1.0, 1.0);
    angles[1] = std::asin(sinY);
    // Near y = 90 or -90 degrees cos(y) vanishes, and the usual atan2 arguments would be mostly
    // rounding noise. At 90, m(1, 0) is sin(x - z); at -90 it is -sin(x + z), and the factor sinY
    // below removes that sign.
    if (std::fabs(sinY) < 1.0 - 1.0e-12) {
        angles[0] = std::atan2(m(1, 2), m(2, 2));
        angles[2] = std::atan2(m(0, 1), m(0, 0));
    } else {
        // Gimbal lock: only x - z (or x + z) is defined; put it all in x.
        angles[0] = std::atan2(m(1, 0) * sinY, m(1, 1));
        angles[2] = 0.0;
    }
    return MS::kSuccess;
}

// Any order but kXYZ is refused before the stored rotation is touched.
MStatus MTransformationMatrix::setRotation(const double angles[3], RotationOrder order) {
    if (order != kXYZ) {
        return MS::kInvalidParameter;
    }
    rotation_ = axisRotation(0, angles[0]) * axisRotation(1, angles[1]) * axisRotation(2, angles[2]);
    return MS::kSuccess;
}

MStatus MTransformationMatrix::getScale(double scale[3], MSpace::Space) const {
    std::copy(scale_, scale_ + 3, scale);
    return MS::kSuccess;
}

MStatus MTransformationMatrix::setScale(const double scale[3], MSpace::Space) {
    std::copy(scale, scale + 3, scale_);
    return MS::kSuccess;
}

MStatus MTransformationMatrix::getShear(double shear[3], MSpace::Space) const {
    std::copy(shear_, shear_ + 3, shear);
    return MS::kSuccess;
}
