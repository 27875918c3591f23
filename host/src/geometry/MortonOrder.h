#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace wfhost {

// Orders points along a Morton (Z-order) curve through their bounding box, so that points close in space
// tend to be close in the order: what a tree cut into halves of that order needs to keep its boxes small.
class MortonOrder {
public:
    using Triple = std::array<double, 3>;

    // The indices of `points` in Morton order of their cells in a grid of 2^16 cubes along the longest side
    // of their bounding box; points in one cell keep their order. Coordinates that are not numbers give a
    // valid order, if not a useful one. The returned list stays valid until the next call; its memory, and
    // that of the working lists, is kept for the next call.
    const std::vector<int>& of(const std::vector<Triple>& points);
    // The cell code of the point at `position` in the last order given: codes ascend along it, and two points
    // share their code's leading bits as far as they share their cells' leading bits on every axis.
    std::uint64_t codeAt(std::size_t position) const { return keyed_[position].code; }

private:
    struct Keyed {
        std::uint64_t code;
        int index;
    };
    static constexpr int kDigitBits = 12;
    static constexpr int kDigits = 4; // of the 48 bits of a code
    void sortByCode();

    std::array<std::array<int, 1u << kDigitBits>, kDigits> counts_;
    std::vector<Keyed> keyed_;
    std::vector<Keyed> swap_;
    std::vector<int> order_;
};

} // namespace wfhost
