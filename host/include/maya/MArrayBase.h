/*
 * Wraps a std::vector and reports edits as MStatus, so the array types derived from it share one
 * implementation. The edits that take an index check it first and leave the array unchanged on
 * failure, while operator[] and get check nothing. Calls that change the length may move the
 * elements, so take references and iterators again afterwards.
 */
#pragma once

#include <maya/MStatus.h>

#include <algorithm>
#include <vector>

// The storage behind the host's array value types (MIntArray, MDoubleArray, MPointArray, ...).
template <typename T> class MArrayBase {
public:
    MArrayBase() = default;
    MArrayBase(unsigned count, const T& initial = T()) : items_(count, initial) {}
    MArrayBase(const T* values, unsigned count) : items_(values, values + count) {}

    unsigned length() const { return static_cast<unsigned>(items_.size()); }
    // Shrinking drops the tail; growing adds value-initialised elements, so new ints and doubles
    // are 0.
    MStatus setLength(unsigned count) {
        items_.resize(count);
        return MS::kSuccess;
    }
    MStatus append(const T& value) {
        items_.push_back(value);
        return MS::kSuccess;
    }
    MStatus set(const T& value, unsigned index) {
        if (index >= items_.size()) {
            return MS::kFailure;
        }
        items_[index] = value;
        return MS::kSuccess;
    }
    MStatus insert(const T& value, unsigned index) {
        // An index equal to the length is allowed and appends: with 3 elements, 3 works and 4
        // fails.
        if (index > items_.size()) {
            return MS::kFailure;
        }
        items_.insert(items_.begin() + index, value);
        return MS::kSuccess;
    }
    MStatus remove(unsigned index) {
        if (index >= items_.size()) {
            return MS::kFailure;
        }
        items_.erase(items_.begin() + index);
        return MS::kSuccess;
    }
    MStatus clear() {
        items_.clear();
        return MS::kSuccess;
    }
    MStatus copy(const MArrayBase& source) {
        items_ = source.items_;
        return MS::kSuccess;
    }
    // The caller must provide room for length() elements; an empty array writes nothing.
    MStatus get(T* destination) const {
        std::copy(items_.begin(), items_.end(), destination);
        return MS::kSuccess;
    }

    T& operator[](unsigned index) { return items_[index]; }
    const T& operator[](unsigned index) const { return items_[index]; }
    bool operator==(const MArrayBase& other) const { return items_ == other.items_; }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T> items_;
};
