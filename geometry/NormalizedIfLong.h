#pragma once

#include <maya/MVector.h>

#include <cmath>

// The vector divided by its length when its squared length exceeds 1e-20; a shorter one is returned as it
// is, so that a degenerate sum stays near zero instead of becoming not a number.
inline MVector normalizedIfLong(const MVector& vector) {
    const double squaredLength = vector * vector;
    if (!(squaredLength > 1.0e-20))
        return vector;
    const double length = std::sqrt(squaredLength);
    return {vector.x / length, vector.y / length, vector.z / length};
}
