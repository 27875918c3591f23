#pragma once

#include <algorithm>

#include "solver/BlockEntry.h"
#include "solver/Matrix3.h"

// A pair term that couples a vertex with itself contributes both of its symmetric blocks to the diagonal.
// Adding m(i,j) + m(j,i) as one sum keeps a symmetric diagonal block exactly symmetric.
inline void addSymmetricPart(Matrix3& diagonal, const Matrix3& m) {
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) {
#pragma GCC unroll 3
        for (int j = 0; j < 3; ++j) {
            diagonal(i, j) += m(i, j) + m(j, i);
        }
    }
}

// Entries hold the upper-triangle block of a pair: a block computed with the larger vertex as its row goes
// in transposed. The loops are unrolled: the pair terms add several blocks per element this way.
inline void addToUpperBlock(Matrix3& upper, int rowVertex, int colVertex, const Matrix3& m) {
    if (rowVertex > colVertex) {
#pragma GCC unroll 3
        for (int i = 0; i < 3; ++i) {
#pragma GCC unroll 3
            for (int j = 0; j < 3; ++j) {
                upper(i, j) += m(j, i);
            }
        }
    } else {
#pragma GCC unroll 9
        for (int e = 0; e < 9; ++e) {
            upper.m[e] += m.m[e];
        }
    }
}

// Adds a pair block into an entry of the system; a free entry takes the pair of the block added into it.
inline void addToBlockEntry(BlockEntry& entry, int rowVertex, int colVertex, const Matrix3& m) {
    addToUpperBlock(entry.block, rowVertex, colVertex, m);
    if (entry.row < 0 || entry.col < 0) {
        entry.row = 3 * std::min(rowVertex, colVertex);
        entry.col = 3 * std::max(rowVertex, colVertex);
    }
}
