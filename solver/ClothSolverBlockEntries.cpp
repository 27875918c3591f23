#include <algorithm>
#include <climits>
#include <cstdlib>

#include "solver/ClothSolver.h"

int ClothSolver::appendBlockEntry() {
    if (blockEntryCount == blockEntryCapacity) {
        const long long grown = std::max(3LL * blockEntryCapacity / 2, blockEntryCapacity + 1LL);
        if (grown > INT_MAX) {
            return -1;
        }
        auto* const block = static_cast<BlockEntry*>(
            std::realloc(blockEntries, static_cast<std::size_t>(grown) * sizeof(BlockEntry)));
        if (!block) {
            return -1;
        }
        blockEntries = block;
        for (long long k = blockEntryCapacity; k < grown; ++k) {
            blockEntries[k] = BlockEntry{};
        }
        blockEntryCapacity = static_cast<int>(grown);
    }
    return blockEntryCount++;
}
