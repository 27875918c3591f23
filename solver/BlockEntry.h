#pragma once

#include "solver/Matrix3.h"

// One off-diagonal 3x3 block of the system matrix, kept once for the upper triangle: `row` is 3 x the
// smaller vertex index of the pair, `col` 3 x the larger; both are -1 while the entry is free.
struct BlockEntry {
    int row = -1;
    int col = -1;
    Matrix3 block;
};
