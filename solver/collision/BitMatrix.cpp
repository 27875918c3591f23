// A matrix of bits whose out-of-range reads answer false and out-of-range writes do nothing.
#include "solver/collision/BitMatrix.h"

#include <algorithm>
#include <new>

void BitMatrix::resize(int rows, int cols) {
    rows_ = std::max(rows, 0);
    cols_ = std::max(cols, 0);
    bits_.reset();
    // The division rounds down, so the spare bytes also hold the last partial byte: 3 x 3 bits
    // give 9 / 8 + 2 = 3 bytes, and bit 8 lies in byte 1.
    byteCount_ = static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_) / 8 + 2;
    bits_.reset(new (std::nothrow) std::uint8_t[byteCount_]());
}

bool BitMatrix::test(int r, int c) const {
    if (!inside(r, c)) {
        return false;
    }
    const std::size_t b = bitIndex(r, c);
    return (bits_[b / 8] >> (b % 8)) & 1u;
}

void BitMatrix::set(int r, int c) {
    if (!inside(r, c)) {
        return;
    }
    // With 5 columns, bit (2, 3) is number 13: byte 1, bit 5.
    const std::size_t b = bitIndex(r, c);
    bits_[b / 8] = static_cast<std::uint8_t>(bits_[b / 8] | (1u << (b % 8)));
}
