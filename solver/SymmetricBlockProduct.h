#pragma once

#include "solver/AlignedArray.h"

// y = A x for a symmetric matrix of 3x3 blocks of which only the upper triangle is stored, as zero-based
// compressed block rows: row i holds the blocks rowIndex[i] to rowIndex[i+1] - 1, its diagonal block first,
// then the blocks right of the diagonal in ascending column order (every column greater than i); columns[k]
// is block k's block column and values[9k..9k+8] its nine values row by row.
//
// The view reads the lower triangle through a transpose index (for each column, the blocks above the
// diagonal that lie in it), built once per matrix layout, in parallel. Every output row is then summed by one
// thread alone in a fixed order, so the product needs no locks and gives the same result, bit for bit, on any
// number of threads.
class SymmetricBlockProduct {
public:
    // Views the three arrays of a matrix of rowCount block rows and builds its transpose index. The arrays
    // must stay as they are while the view is used. Throws std::bad_alloc when memory runs out; the view is
    // then empty.
    void assign(int rowCount, const int* rowIndex, const int* columns, const double* values);
    // Forgets the matrix and gives back the index's memory.
    void release();

    // y := A x, both 3 x rowCount doubles; x and y must not overlap.
    void multiply(const double* x, double* y) const;
    // Rows first to last - 1 of y := A x, on the calling thread: for loops that fuse the product with work
    // on the rows it has just written.
    void multiplyRows(int first, int last, const double* x, double* y) const;

    int rowCount() const { return rowCount_; }
    // Blocks above the diagonal.
    int offDiagonalCount() const { return rowCount_ > 0 ? rowIndex_[rowCount_] - rowCount_ : 0; }

private:
    void buildTransposeIndex(int rowCount, const int* rowIndex, const int* columns);

    int rowCount_ = 0;
    const int* rowIndex_ = nullptr;
    const int* columns_ = nullptr;
    const double* values_ = nullptr;
    // Column i's blocks above the diagonal are transposeBlocks_[transposeStart_[i] .. transposeStart_[i+1]-1]
    // in ascending row order, the row of each in transposeRows_.
    AlignedArray<int> transposeStart_;
    AlignedArray<int> transposeBlocks_;
    AlignedArray<int> transposeRows_;
};
