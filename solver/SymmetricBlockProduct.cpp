/*
 * Multiplies a symmetric 3x3-block matrix by a vector when only its upper triangle is stored.
 * assign() first builds a by-column list of the off-diagonal blocks and only then takes over the
 * caller's arrays; the matrix values themselves are not copied. multiplyRows() then forms each
 * output row from the diagonal block, the stored blocks right of it and, through the by-column
 * list, the transposes of the blocks above it. multiply() is the same work spread over threads,
 * one row per call. New values in the same arrays need no new assign(), a new layout does.
 */
#include "solver/SymmetricBlockProduct.h"

#include <algorithm>
#include <cassert>

namespace {

// Below this many rows a product is cheaper than waking the threads.
constexpr int kMinParallelRows = 512;

} // namespace

void SymmetricBlockProduct::assign(int rowCount, const int* rowIndex, const int* columns,
                                   const double* values) {
    // Empties the view before anything can throw: if one of the fits below fails, rowCount_ is
    // still 0 and multiply() touches nothing.
    rowCount_ = 0;
    rowIndex_ = columns_ = nullptr;
    values_ = nullptr;
    const auto rows = static_cast<std::size_t>(rowCount);
    // Every row stores its diagonal block, so the rest are off-diagonal: rowIndex {0, 3, 5, 6}
    // with 3 rows gives 6 - 3 = 3.
    const auto offDiagonal = static_cast<std::size_t>(rowIndex[rowCount] - rowCount);
    transposeStart_.fit(rows + 1);
    std::fill(transposeStart_.data(), transposeStart_.data() + rows + 1, 0);
    transposeBlocks_.fit(offDiagonal);
    transposeRows_.fit(offDiagonal);

    buildTransposeIndex(rowCount, rowIndex, columns);
    rowCount_ = rowCount;
    rowIndex_ = rowIndex;
    columns_ = columns;
    values_ = values;
}

// Counting sort of the off-diagonal blocks by column, the rows in parallel: the counts and the slots are
// taken with atomics, in whatever order the threads arrive, and each column's list is then sorted by row.
// A column holds at most one block of a row, so the sorted lists are the same on any number of threads.
void SymmetricBlockProduct::buildTransposeIndex(int rowCount, const int* rowIndex, const int* columns) {
    int* const start = transposeStart_.data();
    int* const blocks = transposeBlocks_.data();
    int* const rows = transposeRows_.data();
#pragma omp parallel for schedule(static) if (rowCount >= kMinParallelRows)
    for (int row = 0; row < rowCount; ++row) {
        assert(columns[rowIndex[row]] == row);
        for (int k = rowIndex[row] + 1; k < rowIndex[row + 1]; ++k) {
            assert(columns[k] > row && columns[k] < rowCount);
#pragma omp atomic
            // Counted one place to the right, so that the running sum below turns counts into
            // starts. With row 0 holding columns 0, 1, 2, row 1 holding 1, 2 and row 2 holding 2,
            // start goes from {0, 0, 1, 2} to {0, 0, 1, 3}.
            ++start[columns[k] + 1];
        }
    }
    for (int column = 0; column < rowCount; ++column) {
        start[column + 1] += start[column];
    }
#pragma omp parallel for schedule(static) if (rowCount >= kMinParallelRows)
    for (int row = 0; row < rowCount; ++row) {
        for (int k = rowIndex[row] + 1; k < rowIndex[row + 1]; ++k) {
            int slot;
#pragma omp atomic capture
            // Reading and advancing the slot must be one atomic step; otherwise two rows with a
            // block in the same column could take the same slot.
            slot = start[columns[k]]++;
            blocks[slot] = k;
            rows[slot] = row;
        }
    }
    // The fill moved every start to the next column's start; shift them back.
    for (int column = rowCount; column > 0; --column) {
        // Runs downwards so that each value is read before it is overwritten: {0, 1, 3, 3} after
        // the fill becomes {0, 0, 1, 3} again.
        start[column] = start[column - 1];
    }
    start[0] = 0;
#pragma omp parallel for schedule(static) if (rowCount >= kMinParallelRows)
    for (int column = 0; column < rowCount; ++column) {
        // A column has a few blocks: an insertion sort by row.
        for (int slot = start[column] + 1; slot < start[column + 1]; ++slot) {
            const int row = rows[slot];
            const int block = blocks[slot];
            int to = slot;
            for (; to > start[column] && rows[to - 1] > row; --to) {
                rows[to] = rows[to - 1];
                blocks[to] = blocks[to - 1];
            }
            rows[to] = row;
            blocks[to] = block;
        }
    }
}

void SymmetricBlockProduct::release() {
    rowCount_ = 0;
    rowIndex_ = nullptr;
    columns_ = nullptr;
    values_ = nullptr;
    transposeStart_.release();
    transposeBlocks_.release();
    transposeRows_.release();
}

void SymmetricBlockProduct::multiply(const double* x, double* y) const {
    const int rows = rowCount_;
#pragma omp parallel for schedule(static) if (rows >= kMinParallelRows)
    for (int i = 0; i < rows; ++i) {
        multiplyRows(i, i + 1, x, y);
    }
}

void SymmetricBlockProduct::multiplyRows(int first, int last, const double* x, double* y) const {
    const int* const rowIndex = rowIndex_;
    const int* const columns = columns_;
    const double* const values = values_;
    const int* const transposeStart = transposeStart_.data();
    const int* const transposeBlocks = transposeBlocks_.data();
    const int* const transposeRows = transposeRows_.data();
    for (int i = first; i < last; ++i) {
        // The index is widened before the multiplication, as 9 times a block number can exceed an
        // int.
        const double* block = values + 9 * static_cast<std::size_t>(rowIndex[i]);
        const double* xi = x + 3 * static_cast<std::size_t>(i);
        double y0 = block[0] * xi[0] + block[1] * xi[1] + block[2] * xi[2];
        double y1 = block[3] * xi[0] + block[4] * xi[1] + block[5] * xi[2];
        double y2 = block[6] * xi[0] + block[7] * xi[1] + block[8] * xi[2];
        for (int k = rowIndex[i] + 1; k < rowIndex[i + 1]; ++k) {
            block = values + 9 * static_cast<std::size_t>(k);
            const double* xj = x + 3 * static_cast<std::size_t>(columns[k]);
            y0 += block[0] * xj[0] + block[1] * xj[1] + block[2] * xj[2];
            y1 += block[3] * xj[0] + block[4] * xj[1] + block[5] * xj[2];
            y2 += block[6] * xj[0] + block[7] * xj[1] + block[8] * xj[2];
        }
        // Block (r, i) above the diagonal stands in for block (i, r), its transpose, hence the
        // column-wise indices 0, 3, 6.
        for (int t = transposeStart[i]; t < transposeStart[i + 1]; ++t) {
            block = values + 9 * static_cast<std::size_t>(transposeBlocks[t]);
            const double* xr = x + 3 * static_cast<std::size_t>(transposeRows[t]);
            y0 += block[0] * xr[0] + block[3] * xr[1] + block[6] * xr[2];
            y1 += block[1] * xr[0] + block[4] * xr[1] + block[7] * xr[2];
            y2 += block[2] * xr[0] + block[5] * xr[1] + block[8] * xr[2];
        }
        double* yi = y + 3 * static_cast<std::size_t>(i);
        yi[0] = y0;
        yi[1] = y1;
        yi[2] = y2;
    }
}
