#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "solver/ClothSolver.h"

int ClothSolver::appendBlockEntry() {
    if (blockEntryCount == blockEntryCapacity) {
        const std::int64_t grown = std::max<std::int64_t>(std::int64_t{blockEntryCapacity} * 3 / 2,
                                                          std::int64_t{blockEntryCapacity} + 1);
        if (grown > INT_MAX) {
            return -1;
        }
        auto* larger = static_cast<BlockEntry*>(std::realloc(
            static_cast<void*>(blockEntries), static_cast<std::size_t>(grown) * sizeof(BlockEntry)));
        if (larger == nullptr) {
            return -1;
        }
        std::uninitialized_fill(larger + blockEntryCapacity, larger + grown, BlockEntry{});
        blockEntries = larger;
        blockEntryCapacity = static_cast<int>(grown);
    }
    return blockEntryCount++;
}
