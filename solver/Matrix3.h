#pragma once

// A 3x3 block of the system matrix, a constraint filter or a Jacobian: nine doubles, row by row.
struct Matrix3 {
    double m[9] = {};

    double& operator()(int row, int column) { return m[3 * row + column]; }
    double operator()(int row, int column) const { return m[3 * row + column]; }
};
