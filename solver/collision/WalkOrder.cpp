// The order of a triangle's crossings as the walk over its own cells meets their edges.
#include "solver/collision/WalkOrder.h"

#include <algorithm>
#include <utility>

int orderAsWalkMeets(const UniformGrid& grid, const Array<int>* edgeBuckets, const CellRange& range,
                     Array<intersection>& crossings) {
    intersection* const items = crossings.items();
    const int count = crossings.count();
    // Crossings [0, placed) are in their final order; the rest are still to be met.
    int placed = 0;
    grid.forEachBucket(range, [&](int b) {
        const int* const first = edgeBuckets[b].items();
        const int* const end = first + edgeBuckets[b].count();
        const int metHere = placed;
        for (int k = placed; k < count; ++k) {
            if (std::binary_search(first, end, items[k].edge)) {
                std::swap(items[k], items[placed]);
                ++placed;
            }
        }
        // A bucket lists its edges in increasing order.
        std::sort(items + metHere, items + placed,
                  [](const intersection& a, const intersection& b) { return a.edge < b.edge; });
    });
    crossings.truncate(placed);
    return placed;
}
