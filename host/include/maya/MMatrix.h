#pragma once

#include <maya/MStatus.h>

// A 4x4 matrix of doubles for row vectors: a point p maps to p * M, the translation is row 3 (the fourth).
class MMatrix {
public:
    MMatrix();
    MMatrix(const double values[4][4]);

    double operator()(unsigned row, unsigned column) const { return matrix[row][column]; }
    double& operator()(unsigned row, unsigned column) { return matrix[row][column]; }
    const double* operator[](unsigned row) const { return matrix[row]; }
    double* operator[](unsigned row) { return matrix[row]; }
    MStatus get(double values[4][4]) const;

    MMatrix operator*(const MMatrix& right) const;
    MMatrix& operator*=(const MMatrix& right);
    MMatrix operator+(const MMatrix& right) const;
    MMatrix operator-(const MMatrix& right) const;
    MMatrix operator*(double factor) const;
    bool operator==(const MMatrix& other) const;
    bool operator!=(const MMatrix& other) const { return !(*this == other); }

    MMatrix transpose() const;
    // The inverse by cofactors; the identity for a singular matrix.
    MMatrix inverse() const;
    double det4x4() const;
    double det3x3() const;
    MMatrix& setToIdentity();
    bool isEquivalent(const MMatrix& other, double tolerance = 1.0e-10) const;

    static const MMatrix identity;

    double matrix[4][4];
};
