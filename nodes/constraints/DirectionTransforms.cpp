// Line directions and plane normals between a node's space and world space.
#include "nodes/constraints/DirectionTransforms.h"

#include <cmath>

namespace weftrix {
namespace {

// The cofactor matrix C: linear^-1 = C^T / det.
Matrix3 cofactors(const Matrix3& m) {
    Matrix3 c;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int r1 = (row + 1) % 3;
            const int r2 = (row + 2) % 3;
            const int c1 = (column + 1) % 3;
            const int c2 = (column + 2) % 3;
            c(row, column) = m(r1, c1) * m(r2, c2) - m(r1, c2) * m(r2, c1);
        }
    }
    return c;
}

double determinant(const Matrix3& m, const Matrix3& c) {
    return m(0, 0) * c(0, 0) + m(0, 1) * c(0, 1) + m(0, 2) * c(0, 2);
}

double rowLength(const Matrix3& m, int row) {
    return std::sqrt(m(row, 0) * m(row, 0) + m(row, 1) * m(row, 1) + m(row, 2) * m(row, 2));
}

// v m, v taken as a row vector.
Vector3 timesMatrix(const Vector3& v, const Matrix3& m) {
    return {v.x * m(0, 0) + v.y * m(1, 0) + v.z * m(2, 0), v.x * m(0, 1) + v.y * m(1, 1) + v.z * m(2, 1),
            v.x * m(0, 2) + v.y * m(1, 2) + v.z * m(2, 2)};
}

// v m^T.
Vector3 timesTranspose(const Vector3& v, const Matrix3& m) {
    return {v.x * m(0, 0) + v.y * m(0, 1) + v.z * m(0, 2), v.x * m(1, 0) + v.y * m(1, 1) + v.z * m(1, 2),
            v.x * m(2, 0) + v.y * m(2, 1) + v.z * m(2, 2)};
}

bool isSingular(const Matrix3& m, const Matrix3& c) {
    const double scale = rowLength(m, 0) * rowLength(m, 1) * rowLength(m, 2);
    // Hadamard's bound keeps |det| <= scale; a NaN in the matrix counts as singular too.
    return !(std::fabs(determinant(m, c)) > 1e-12 * scale);
}

} // namespace

bool isSingular(const Matrix3& linear) {
    return isSingular(linear, cofactors(linear));
}

Vector3 directionToWorld(DirectionKind kind, const Vector3& direction, const Matrix3& linear) {
    const Matrix3 c = cofactors(linear);
    if (kind == DirectionKind::Line || isSingular(linear, c)) {
        return timesMatrix(direction, linear);
    }
    // n linear^-T = n C / det.
    return (1.0 / determinant(linear, c)) * timesMatrix(direction, c);
}

bool directionToNode(DirectionKind kind, const Vector3& world, const Matrix3& linear, Vector3& direction) {
    const Matrix3 c = cofactors(linear);
    if (isSingular(linear, c)) {
        return false;
    }
    // A plane's normal goes back by the transpose; a line's direction by linear^-1 = C^T / det.
    direction = kind == DirectionKind::Plane ? timesTranspose(world, linear)
                                             : (1.0 / determinant(linear, c)) * timesTranspose(world, c);
    return true;
}

} // namespace weftrix
