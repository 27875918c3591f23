// Ordering points along a Morton curve by a radix sort of their cells' interleaved coordinates.
#include "geometry/MortonOrder.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace wfhost {

namespace {

constexpr int kBitsPerAxis = 16;
constexpr double kCellsPerAxis = 1 << kBitsPerAxis;

// The bits of a cell number spread to every third bit.
std::uint64_t spread(std::uint64_t bits) {
    bits = (bits | bits << 32) & 0x1f00000000ffffull;
    bits = (bits | bits << 16) & 0x1f0000ff0000ffull;
    bits = (bits | bits << 8) & 0x100f00f00f00f00full;
    bits = (bits | bits << 4) & 0x10c30c30c30c30c3ull;
    bits = (bits | bits << 2) & 0x1249249249249249ull;
    return bits;
}

// Maps coordinates onto cubic cells, as many along the box's longest side as the grid has, so that the curve
// treats every axis alike. Halves are taken before differences so that coordinates near the largest finite
// number do not overflow; a box too small for the grid puts every point in its first cell.
struct Cells {
    Cells(const MortonOrder::Triple& low, const MortonOrder::Triple& high)
        : halfLow{0.5 * low[0], 0.5 * low[1], 0.5 * low[2]} {
        double halfSide = 0.0;
        for (unsigned axis = 0; axis < 3; ++axis) {
            halfSide = std::max(halfSide, 0.5 * high[axis] - halfLow[axis]);
        }
        const double scale = kCellsPerAxis / halfSide;
        cellsPerHalf = std::isfinite(scale) ? scale : 0.0;
    }
    std::uint64_t along(unsigned axis, double coordinate) const {
        const double cell = (0.5 * coordinate - halfLow[axis]) * cellsPerHalf;
        // Written so that a coordinate that is not a number goes to the first cell.
        return cell >= 0.0 ? static_cast<std::uint64_t>(std::min(cell, kCellsPerAxis - 1.0)) : 0;
    }
    std::uint64_t code(const MortonOrder::Triple& point) const {
        return spread(along(0, point[0])) << 2 | spread(along(1, point[1])) << 1 | spread(along(2, point[2]));
    }

    MortonOrder::Triple halfLow;
    double cellsPerHalf;
};

} // namespace

const std::vector<int>& MortonOrder::of(const std::vector<Triple>& points) {
    Triple low{};
    Triple high{};
    if (!points.empty()) {
        low = high = points.front();
    }
    for (const Triple& point : points) {
        for (unsigned axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], point[axis]);
            high[axis] = std::max(high[axis], point[axis]);
        }
    }
    const Cells cells(low, high);
    keyed_.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        keyed_[i] = {cells.code(points[i]), static_cast<int>(i)};
    }
    sortByCode();
    order_.resize(points.size());
    std::transform(keyed_.begin(), keyed_.end(), order_.begin(), [](const Keyed& k) { return k.index; });
    return order_;
}

void MortonOrder::sortByCode() {
    // Least significant digit first, each pass stable, so that equal codes keep their indices' order. The
    // counts of every digit are taken in one pass; a digit all codes share needs no pass.
    static_assert(kDigits * kDigitBits >= 3 * kBitsPerAxis);
    constexpr std::uint64_t kDigitMask = (1u << kDigitBits) - 1;
    for (auto& digitCounts : counts_) {
        digitCounts.fill(0);
    }
    for (const Keyed& k : keyed_) {
        for (int digit = 0; digit < kDigits; ++digit) {
            ++counts_[digit][(k.code >> (digit * kDigitBits)) & kDigitMask];
        }
    }
    swap_.resize(keyed_.size());
    for (int digit = 0; digit < kDigits; ++digit) {
        auto& starts = counts_[digit];
        if (std::any_of(starts.begin(), starts.end(),
                        [&](int count) { return count == static_cast<int>(keyed_.size()); })) {
            continue;
        }
        int start = 0;
        for (int& slot : starts) {
            start += std::exchange(slot, start);
        }
        for (const Keyed& k : keyed_) {
            swap_[starts[(k.code >> (digit * kDigitBits)) & kDigitMask]++] = k;
        }
        keyed_.swap(swap_);
    }
}

} // namespace wfhost
