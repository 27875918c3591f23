// The block entry array: room for the entries the step's pair terms append.
#include "solver/ClothSolver.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>

bool ClothSolver::reserveBlockEntries(int extra) {
    // Summed in 64 bits so it cannot overflow int; a negative extra counts as zero.
    const std::int64_t wanted = std::int64_t{blockEntryCount} + std::max(extra, 0);
    if (wanted <= blockEntryCapacity) {
        return true;
    }
    // Growing by half keeps repeated appends cheap: a full array of 100 grows to 150 for one more
    // entry, to 180 for 80 more.
    const std::int64_t grown = std::max(std::int64_t{blockEntryCapacity} * 3 / 2, wanted);
    if (grown > INT_MAX) {
        return false;
    }
    auto* larger = static_cast<BlockEntry*>(
        std::realloc(static_cast<void*>(blockEntries), static_cast<std::size_t>(grown) * sizeof(BlockEntry)));
    // A failed realloc leaves the old block valid, so the entries and capacity stay unchanged.
    if (larger == nullptr) {
        return false;
    }
    std::uninitialized_fill(larger + blockEntryCapacity, larger + grown, BlockEntry{});
    blockEntries = larger;
    blockEntryCapacity = static_cast<int>(grown);
    return true;
}

// Returns the new entry's index, or -1 without room. Growth may move the array, invalidating
// pointers into it.
int ClothSolver::appendBlockEntry() {
    return reserveBlockEntries(1) ? blockEntryCount++ : -1;
}
