#pragma once

#include <cstdlib>
#include <type_traits>

// The storage policy of Array: plain runtime allocation. Tests substitute a policy that fails on demand.
struct MallocStorage {
    static void* allocate(std::size_t bytes) { return std::malloc(bytes); }
    static void* reallocate(void* block, std::size_t bytes) { return std::realloc(block, bytes); }
    static void release(void* block) { std::free(block); }
};

// The element an out-of-range read returns. Record types whose fallback carries a meaning for their
// readers (the no-contact record, the no-intersection record) specialise this next to their definition.
template <typename T> struct ArrayFallback {
    static constexpr T value() { return T{}; }
};

// Growable list of plain records, one of many per vertex, edge or triangle in the collision code. It never
// throws and never stops the program: a failed growth drops the appended element, and a read outside the
// list yields the fallback element. Elements are moved bit for bit by the allocator. Lists of indices that
// collect many entries per step (grid buckets, tested partners) start larger than the record lists.
template <typename T, typename Storage = MallocStorage, int InitialCapacity = 5> class Array {
    static_assert(std::is_trivially_copyable_v<T>, "Array moves its elements bit for bit");
    static_assert(InitialCapacity > 0);

public:
    static constexpr int kInitialCapacity = InitialCapacity;

    Array() : items_(static_cast<T*>(Storage::allocate(sizeof(T) * kInitialCapacity))) {
        capacity_ = items_ ? kInitialCapacity : 0;
    }
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;
    virtual ~Array() { Storage::release(items_); }

    int count() const { return count_; }
    int capacity() const { return capacity_; }
    T* items() { return items_; }
    const T* items() const { return items_; }

    const T& fallback() const { return fallback_; }
    void setFallback(const T& value) { fallback_ = value; }

    // Returns false when the list could not grow and the value was dropped.
    bool append(const T& value) {
        if (count_ == capacity_) {
            const int grown = capacity_ <= 0 ? kInitialCapacity : 2 * capacity_;
            T* block = static_cast<T*>(Storage::reallocate(items_, sizeof(T) * grown));
            if (!block) {
                return false;
            }
            items_ = block;
            capacity_ = grown;
        }
        items_[count_++] = value;
        return true;
    }

    // Drops the elements from `count` on; a list never grows this way.
    void truncate(int count) {
        if (count >= 0 && count < count_) {
            count_ = count;
        }
    }

    // Empties the list. Memory beyond the initial block is given back when the round that ends used less
    // than a quarter of it, so that a vertex that once had many contacts does not keep them for the rest of
    // the simulation; a list that fills to about the same size every step keeps its block instead of giving
    // it back and growing again, which would make every step's threads queue at the allocator's locks.
    void reset() {
        const bool mostlyUnused = 4 * count_ < capacity_;
        count_ = 0;
        if (capacity_ > kInitialCapacity && mostlyUnused) {
            T* block = static_cast<T*>(Storage::reallocate(items_, sizeof(T) * kInitialCapacity));
            if (block) {
                items_ = block;
                capacity_ = kInitialCapacity;
            }
        }
    }

    // Whether the list holds `value`, searched from the newest element back: the lists that suppress repeats
    // meet a repeat soon after its first entry.
    bool holdsFromEnd(const T& value) const {
        for (int k = count_ - 1; k >= 0; --k) {
            if (items_[k] == value) {
                return true;
            }
        }
        return false;
    }

    const T& at(int index) const { return contains(index) ? items_[index] : fallback_; }
    T& at(int index) { return contains(index) ? items_[index] : fallback_; }
    const T& last() const { return at(count_ - 1); }
    T& last() { return at(count_ - 1); }

private:
    bool contains(int index) const { return items_ && index >= 0 && index < count_; }

    int count_ = 0;
    int capacity_ = 0;
    T* items_ = nullptr;
    T fallback_ = ArrayFallback<T>::value();
};

// The collision handler's list of element indices.
using IntList = Array<int, MallocStorage, 20>;
