#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// A fixed-size array of plain numbers on a 64-byte boundary, for the vectors and compressed matrix arrays
// that the solve streams through. Allocation failure throws std::bad_alloc, which the solver's set-up
// turns into a refused set-up.
template <typename T> class AlignedArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr std::size_t kAlignment = 64;

    AlignedArray() = default;
    explicit AlignedArray(std::size_t size) { resize(size); }
    AlignedArray(const AlignedArray&) = delete;
    AlignedArray& operator=(const AlignedArray&) = delete;
    AlignedArray(AlignedArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    AlignedArray& operator=(AlignedArray&& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        return *this;
    }
    ~AlignedArray() { std::free(data_); }

    // Replaces the contents by `size` zeroed elements.
    void resize(std::size_t size) {
        T* block = nullptr;
        if (size > 0) {
            void* raw = nullptr;
            if (posix_memalign(&raw, kAlignment, size * sizeof(T)) != 0) {
                throw std::bad_alloc();
            }
            block = static_cast<T*>(raw);
            std::memset(static_cast<void*>(block), 0, size * sizeof(T));
        }
        std::free(data_);
        data_ = block;
        size_ = size;
    }
    void release() { resize(0); }
    // Gives the array `size` elements, keeping its storage and contents when it already has that many: for
    // arrays rebuilt every step, mostly with the same size.
    void fit(std::size_t size) {
        if (size != size_) {
            resize(size);
        }
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](std::size_t index) { return data_[index]; }
    const T& operator[](std::size_t index) const { return data_[index]; }

private:
    T* data_ = nullptr;
    std::size_t size_ = 0;
};
