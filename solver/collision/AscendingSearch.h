#pragma once

// How many entries of `items[0, count)`, ascending (repeats allowed), are at or below `value`: the index
// std::upper_bound returns. The halving keeps no branch on the data, so the compiler picks between the
// halves with a conditional move: the buckets searched hold a few dozen entries, where the mispredicted
// jumps of the branching search cost more than the compares.
inline int countAtOrBelow(const int* items, int count, int value) {
    if (count <= 0) {
        return 0;
    }
    const int* base = items;
    for (int left = count; left > 1;) {
        const int half = left / 2;
        base = base[half] <= value ? base + half : base;
        left -= half;
    }
    return static_cast<int>(base - items) + (*base <= value ? 1 : 0);
}
