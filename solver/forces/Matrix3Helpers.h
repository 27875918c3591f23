#pragma once

#include "solver/Matrix3.h"
#include "solver/forces/Vector3.h"

// Entry-by-entry arithmetic on the nine doubles of a Matrix3, as the element terms build their blocks. The
// loops are unrolled so that the blocks of an element stay in registers.

inline Matrix3 outerProduct(const Vector3& a, const Vector3& b) {
    return {
        {a.x * b.x, a.x * b.y, a.x * b.z, a.y * b.x, a.y * b.y, a.y * b.z, a.z * b.x, a.z * b.y, a.z * b.z}};
}

// s (a b^T), each entry s (a_i b_j): the product of the vectors first, so that s a a^T is exactly symmetric.
inline Matrix3 scaledOuterProduct(double s, const Vector3& a, const Vector3& b) {
    return {{s * (a.x * b.x), s * (a.x * b.y), s * (a.x * b.z), s * (a.y * b.x), s * (a.y * b.y),
             s * (a.y * b.z), s * (a.z * b.x), s * (a.z * b.y), s * (a.z * b.z)}};
}

inline Matrix3 matrix3Scale(double s, const Matrix3& m) {
    Matrix3 scaled;
#pragma GCC unroll 9
    for (int i = 0; i < 9; ++i) {
        scaled.m[i] = s * m.m[i];
    }
    return scaled;
}

inline void matrix3AddTo(Matrix3& m, const Matrix3& a) {
#pragma GCC unroll 9
    for (int i = 0; i < 9; ++i) {
        m.m[i] += a.m[i];
    }
}

inline Matrix3 scaledIdentity(double s) {
    Matrix3 identity;
    identity(0, 0) = identity(1, 1) = identity(2, 2) = s;
    return identity;
}
