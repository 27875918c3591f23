#pragma once

#include <maya/MMatrix.h>

// The host matrix that moves points by (x, y, z): the translation in the fourth row.
inline MMatrix translation(double x, double y, double z) {
    MMatrix m;
    m[3][0] = x;
    m[3][1] = y;
    m[3][2] = z;
    return m;
}
