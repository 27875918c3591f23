/*
 * Implements 4x4 matrix arithmetic for row vectors, where translation sits in the last row and the
 * left factor of a product acts first. The determinants and the inverse are all built from one 3x3
 * minor helper. Operators fill a fresh result and leave their operands alone, which lets the
 * compound forms assign over themselves.
 */
#include <maya/MMatrix.h>

#include <cmath>

namespace {

// The determinant of the 3x3 minor that leaves out one row and one column.
double minor3(const double m[4][4], unsigned skipRow, unsigned skipColumn) {
    unsigned rows[3];
    unsigned columns[3];
    // Gathers the three kept indices in ascending order, which the cofactor signs in det4x4 and
    // inverse rely on. Skipping row 1 keeps rows 0, 2 and 3.
    for (unsigned i = 0, r = 0, c = 0; i < 4; ++i) {
        if (i != skipRow) {
            rows[r++] = i;
        }
        if (i != skipColumn) {
            columns[c++] = i;
        }
    }
    auto at = [&](unsigned r, unsigned c) { return m[rows[r]][columns[c]]; };
    return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
           at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
           at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

} // namespace

const MMatrix MMatrix::identity;

MMatrix::MMatrix() {
    setToIdentity();
}

MMatrix::MMatrix(const double values[4][4]) {
    for (unsigned r = 0; r < 4; ++r) {
        for (unsigned c = 0; c < 4; ++c) {
            matrix[r][c] = values[r][c];
        }
    }
}

MStatus MMatrix::get(double values[4][4]) const {
    for (unsigned r = 0; r < 4; ++r) {
        for (unsigned c = 0; c < 4; ++c) {
            values[r][c] = matrix[r][c];
        }
    }
    return MS::kSuccess;
}

// The sum goes into a separate result, so a matrix can be multiplied by itself without reading
// entries already overwritten.
MMatrix MMatrix::operator*(const MMatrix& right) const {
    MMatrix result;
    for (unsigned r = 0; r < 4; ++r) {
        for (unsigned c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (unsigned k = 0; k < 4; ++k) {
                sum += matrix[r][k] * right.matrix[k][c];
            }
            result.matrix[r][c] = sum;
        }
    }
    return result;
}

MMatrix& MMatrix::operator*=(const MMatrix& right) {
    return *this = *this * right;
}

MMatrix MMatrix::operator+(const MMatrix& right) const {
    MMatrix result;
    for (unsigned r = 0; r < 4; ++r) {
        for (unsigned c = 0; c < 4; ++c) {
            result.matrix[r][c] = matrix[r][c] + right.matrix[r][c];
        }
    }
    return result;
}

MMatrix MMatrix::operator-(const MMatrix& right) const {
    return *this + right * -1.0;
}

MMatrix MMatrix::operator*(double factor) const {
    MMatrix result;
    for (unsigned r = 0; r < 4; ++r) {
        for (unsigned c = 0; c < 4; ++c) {
            result.matrix[r][c] = matrix[r][c] * factor;
        }
    }
    return result;
}

// Exact comparison: a matrix holding a NaN is not equal even to itself.
bool MMatrix::operator==(const MMatrix& other) const {
    return isEquivalent(other, 0.0);
}

MMatrix MMatrix::transpose() const {
    MMatrix result;
    for (unsigned r = 0; r < 4; ++r) {
        for (unsigned c = 0; c < 4; ++c) {
            result.matrix[r][c] = matrix[c][r];
        }
    }
    return result;
}

// Expands along row 0, with signs alternating from plus at column 0.
double MMatrix::det4x4() const {
    double sum = 0.0;
    for (unsigned c = 0; c < 4; ++c) {
        const double sign = (c % 2 == 0) ? 1.0 : -1.0;
        sum += sign * matrix[0][c] * minor3(matrix, 0, c);
    }
    return sum;
}

// Leaves out the last row and column, so translation has no influence. A negative result means the
// linear part mirrors.
double MMatrix::det3x3() const {
    return minor3(matrix, 3, 3);
}

// Divides the adjugate by the determinant. A zero or non-finite determinant yields the identity
// with no error, so a caller that must tell the cases apart has to check det4x4 itself. Only an
// exact zero is caught; a tiny determinant still gives very large entries.
MMatrix MMatrix::inverse() const {
    const double determinant = det4x4();
    if (determinant == 0.0 || !std::isfinite(determinant)) {
        return MMatrix();
    }
    MMatrix result;
    for (unsigned r = 0; r < 4; ++r) {
        for (unsigned c = 0; c < 4; ++c) {
            const double sign = ((r + c) % 2 == 0) ? 1.0 : -1.0;
            // The adjugate is the transposed cofactor matrix.
            result.matrix[c][r] = sign * minor3(matrix, r, c) / determinant;
        }
    }
    return result;
}

MMatrix& MMatrix::setToIdentity() {
    for (unsigned r = 0; r < 4; ++r) {
        for (unsigned c = 0; c < 4; ++c) {
            matrix[r][c] = (r == c) ? 1.0 : 0.0;
        }
    }
    return *this;
}

bool MMatrix::isEquivalent(const MMatrix& other, double tolerance) const {
    for (unsigned r = 0; r < 4; ++r) {
        for (unsigned c = 0; c < 4; ++c) {
            // The negated test makes a NaN difference count as unequal; a plain greater-than would
            // let it pass.
            if (!(std::fabs(matrix[r][c] - other.matrix[r][c]) <= tolerance)) {
                return false;
            }
        }
    }
    return true;
}
