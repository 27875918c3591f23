#pragma once

#include "solver/Matrix3.h"
#include "solver/forces/Vector3.h"

// Entry-by-entry arithmetic on the nine doubles of a Matrix3, as the element terms build their blocks.

inline Matrix3 outerProduct(const Vector3& a, const Vector3& b) {
    Matrix3 product;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            product(row, column) = a[row] * b[column];
        }
    }
    return product;
}

inline Matrix3 matrix3Scale(double s, const Matrix3& m) {
    Matrix3 scaled;
    for (int i = 0; i < 9; ++i) {
        scaled.m[i] = s * m.m[i];
    }
    return scaled;
}

inline void matrix3AddTo(Matrix3& m, const Matrix3& a) {
    for (int i = 0; i < 9; ++i) {
        m.m[i] += a.m[i];
    }
}

inline Matrix3 scaledIdentity(double s) {
    Matrix3 identity;
    identity(0, 0) = identity(1, 1) = identity(2, 2) = s;
    return identity;
}
