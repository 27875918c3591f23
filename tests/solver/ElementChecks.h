/*
 * Checks element force terms against derivatives and matrix properties computed independently of
 * them. numericGradient and numericJacobian shift one corner coordinate at a time through moved()
 * and take central differences. denseMatrix spreads an element's blocks into a full matrix, which
 * expectInternalMatrix tests for symmetry, zero row sums and, through symmetricEigenvalues, for
 * eigenvalues that are not negative beyond rounding.
 */
#pragma once

// Finite differences and matrix checks shared by the tests of the element force terms.

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "solver/Matrix3.h"
#include "solver/forces/Vector3.h"

template <int N> using Corners = std::array<Vector3, N>;

// The corners with one coordinate moved by `delta`.
template <int N> Corners<N> moved(Corners<N> x, int corner, int axis, double delta) {
    // `x` is a copy, so the caller's corners stay as they were and can serve for the next shift.
    double* p = axis == 0 ? &x[corner].x : axis == 1 ? &x[corner].y : &x[corner].z;
    *p += delta;
    return x;
}

// Central difference of a scalar function of the corners: the gradient with respect to each corner.
template <int N, typename Function> Corners<N> numericGradient(Function f, const Corners<N>& x, double step) {
    Corners<N> gradient;
    for (int corner = 0; corner < N; ++corner) {
        double g[3];
        for (int axis = 0; axis < 3; ++axis) {
            // Stepping to both sides cancels the second-order error: for f = x * x at 3 with step
            // 0.1 this is (9.61 - 8.41) / 0.2 = 6, the exact slope.
            g[axis] =
                (f(moved<N>(x, corner, axis, step)) - f(moved<N>(x, corner, axis, -step))) / (2.0 * step);
        }
        gradient[corner] = {g[0], g[1], g[2]};
    }
    return gradient;
}

// Central difference of a force on the corners: block (m, n) is d f_m / d x_n.
template <int N, typename Force>
std::array<std::array<Matrix3, N>, N> numericJacobian(Force f, const Corners<N>& x, double step) {
    std::array<std::array<Matrix3, N>, N> jacobian;
    for (int n = 0; n < N; ++n) {
        for (int axis = 0; axis < 3; ++axis) {
            // One pair of force evaluations yields one column of the blocks (m, n) for all m, so
            // the whole Jacobian takes 6 N calls of `f`.
            const Corners<N> plus = f(moved<N>(x, n, axis, step));
            const Corners<N> minus = f(moved<N>(x, n, axis, -step));
            for (int m = 0; m < N; ++m) {
                for (int row = 0; row < 3; ++row) {
                    jacobian[m][n](row, axis) = (plus[m][row] - minus[m][row]) / (2.0 * step);
                }
            }
        }
    }
    return jacobian;
}

// The tolerance is absolute and inclusive, so 0 demands equal values. `what` names the quantity in
// the failure message.
inline void expectNear(const Vector3& actual, const Vector3& expected, double tolerance,
                       const std::string& what) {
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(actual[axis], expected[axis], tolerance) << what << " axis " << axis;
    }
}

inline void expectNear(const Matrix3& actual, const Matrix3& expected, double tolerance,
                       const std::string& what) {
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << what << " entry " << i;
    }
}

inline Matrix3 transposed(const Matrix3& a) {
    Matrix3 t;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            t(row, column) = a(column, row);
        }
    }
    return t;
}

inline Vector3 times(const Matrix3& a, const Vector3& v) {
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

// Braces evaluate the three draws from left to right, so x, y and z take the generator's numbers
// in a fixed order. The generator is passed by reference and moves on with each call.
inline Vector3 randomOffset(std::mt19937& random, double spread) {
    std::uniform_real_distribution<double> coordinate(-spread, spread);
    return {coordinate(random), coordinate(random), coordinate(random)};
}

// The element matrix of a share as a dense symmetric matrix of 3 x Corners rows: the diagonal blocks as
// they are, each pair block above the diagonal and its transpose below.
template <typename Share> std::vector<std::vector<double>> denseMatrix(const Share& share) {
    // This counts the elements of a built-in array; `diagonal` must not become a pointer or a
    // std::vector, whose size says nothing about the corners.
    constexpr int corners = sizeof(share.diagonal) / sizeof(share.diagonal[0]);
    std::vector<std::vector<double>> dense(3 * corners, std::vector<double>(3 * corners, 0.0));
    auto place = [&dense](int m, int n, const Matrix3& block) {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // Entry (0, 1) of block (1, 2) lands in row 3, column 7.
                dense[3 * m + row][3 * n + column] = block(row, column);
            }
        }
    };
    for (int m = 0; m < corners; ++m) {
        place(m, m, share.diagonal[m]);
        for (int n = m + 1; n < corners; ++n) {
            // A share stores each pair once, so pairIndex is asked with m < n only and the
            // mirrored block comes from the transpose.
            const Matrix3& block = share.pairs[Share::pairIndex(m, n)];
            place(m, n, block);
            place(n, m, transposed(block));
        }
    }
    return dense;
}

// Eigenvalues of a symmetric matrix by cyclic Jacobi rotations.
inline std::vector<double> symmetricEigenvalues(std::vector<std::vector<double>> a) {
    const int size = static_cast<int>(a.size());
    for (int sweep = 0; sweep < 100; ++sweep) {
        double offDiagonal = 0.0;
        for (int p = 0; p < size; ++p) {
            for (int q = p + 1; q < size; ++q) {
                offDiagonal += a[p][q] * a[p][q];
            }
        }
        // The sum holds squares, so the limit corresponds to off-diagonal entries of about 1e-15.
        // It is absolute; where rounding keeps the sum above it, the cap of 100 sweeps ends the
        // loop.
        if (offDiagonal < 1e-30) {
            break;
        }
        for (int p = 0; p < size; ++p) {
            for (int q = p + 1; q < size; ++q) {
                // Zero entries need no rotation and would divide by zero in theta.
                if (a[p][q] == 0.0) {
                    continue;
                }
                // t is the smaller root of t * t + 2 * theta * t - 1 = 0, which keeps the rotation
                // within 45 degrees. For the matrix (2, 1; 1, 2) theta is 0, t is 1, and the
                // diagonal becomes 1 and 3. Zero must count as positive here, or equal diagonal
                // entries would never be rotated.
                const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                const double t =
                    (theta >= 0.0 ? 1.0 : -1.0) / (std::abs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0);
                const double s = t * c;
                for (int k = 0; k < size; ++k) {
                    const double akp = a[k][p];
                    const double akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                // The rows are turned after the columns and from their results; only both together
                // keep the eigenvalues.
                for (int k = 0; k < size; ++k) {
                    const double apk = a[p][k];
                    const double aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
            }
        }
    }
    std::vector<double> eigenvalues(size);
    for (int i = 0; i < size; ++i) {
        eigenvalues[i] = a[i][i];
    }
    return eigenvalues;
}

// The element matrix is symmetric, positive semidefinite, and blind to a rigid translation (every block
// row sums to zero), as the matrix of an internal force must be.
template <typename Share> void expectInternalMatrix(const Share& share, double tolerance) {
    const std::vector<std::vector<double>> dense = denseMatrix(share);
    const int size = static_cast<int>(dense.size());
    double largest = 0.0;
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) {
            // denseMatrix mirrors the pair blocks, so this bears on the symmetry of the diagonal
            // blocks themselves.
            EXPECT_NEAR(dense[i][j], dense[j][i], tolerance) << "entry " << i << ", " << j;
            largest = std::max(largest, std::abs(dense[i][j]));
        }
    }
    for (int i = 0; i < size; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            double rowSum = 0.0;
            for (int corner = 0; corner < size / 3; ++corner) {
                // Adds up the same axis over all corners, which is the row's response to moving
                // the whole element by one unit along that axis.
                rowSum += dense[i][3 * corner + axis];
            }
            EXPECT_NEAR(rowSum, 0.0, tolerance * std::max(1.0, largest)) << "row " << i << " axis " << axis;
        }
    }
    for (const double eigenvalue : symmetricEigenvalues(dense)) {
        // An exact zero eigenvalue, such as that of a translation, may come out slightly negative,
        // hence a slack that grows with the largest entry.
        EXPECT_GE(eigenvalue, -tolerance * std::max(1.0, largest));
    }
}
