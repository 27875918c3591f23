#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// A rows x cols matrix of bits, bit (r, c) at position r * cols + c. Reads and writes outside the matrix
// are ignored, so callers may pass any pair of indices.
class BitMatrix {
public:
    // Releases the old storage and allocates rows * cols / 8 + 2 zeroed bytes; a negative dimension counts
    // as 0. When the allocation fails the matrix keeps its dimensions and has no storage: every bit then
    // reads false and setting one changes nothing.
    void resize(int rows, int cols);
    bool test(int r, int c) const;
    void set(int r, int c);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    std::size_t byteCount() const { return bits_ ? byteCount_ : 0; }

private:
    bool inside(int r, int c) const { return bits_ && r >= 0 && c >= 0 && r < rows_ && c < cols_; }
    std::size_t bitIndex(int r, int c) const {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(c);
    }

    int rows_ = 0;
    int cols_ = 0;
    std::size_t byteCount_ = 0;
    std::unique_ptr<std::uint8_t[]> bits_;
};
