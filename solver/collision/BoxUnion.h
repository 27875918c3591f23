#pragma once

#include <climits>
#include <cmath>

#include <omp.h>

#include "solver/ParallelLoops.h"
#include "solver/collision/Aabb.h"

// The union of the boxes of a set of elements and how many took part.
struct BoxUnion {
    Aabb bounds;
    int count = 0;
};

namespace box_union {

// Aabb::merge with a NaN bound of `box` passed over and a NaN bound of `into` replaced: the minima and
// maxima of the numbers alone, which come out the same in any order.
inline void mergeNumbers(Aabb& into, const Aabb& box) {
    if (!into.valid) {
        into = box;
        into.valid = true;
        return;
    }
    for (int a = 0; a < 3; ++a) {
        into.min[a] = box.min[a] < into.min[a] || std::isnan(into.min[a]) ? box.min[a] : into.min[a];
        into.max[a] = box.max[a] > into.max[a] || std::isnan(into.max[a]) ? box.max[a] : into.max[a];
    }
}

} // namespace box_union

// The union of the boxes of elements [0, count), on every thread: boxOf(k) returns a pointer to element k's
// box, or null when k takes no part, and runs once for each element on whichever thread takes it (so it may
// box the element and record what its caller keeps of it). The union is bit for bit that of
// Aabb::merge over the boxes in element order on any number of threads. That merge keeps a NaN bound only
// when the first box holds it: the threads fold the numbers alone, and the first box's NaN bounds are set
// again at the end.
template <typename BoxOf> BoxUnion unionInElementOrder(int count, BoxOf boxOf) {
    BoxUnion result;
    int first = INT_MAX;
    Aabb firstBox;
#pragma omp parallel if (count >= kMinParallelCount)
    {
        BoxUnion share;
        int shareFirst = INT_MAX;
        Aabb shareFirstBox;
#pragma omp for schedule(dynamic, 100) nowait
        for (int k = 0; k < count; ++k) {
            const Aabb* box = boxOf(k);
            if (!box) {
                continue;
            }
            box_union::mergeNumbers(share.bounds, *box);
            ++share.count;
            if (k < shareFirst) {
                shareFirst = k;
                shareFirstBox = *box;
            }
        }
#pragma omp critical(weftrix_box_union)
        if (share.count > 0) {
            box_union::mergeNumbers(result.bounds, share.bounds);
            result.count += share.count;
            if (shareFirst < first) {
                first = shareFirst;
                firstBox = shareFirstBox;
            }
        }
    }
    for (int a = 0; a < 3; ++a) {
        if (std::isnan(firstBox.min[a])) {
            result.bounds.min[a] = firstBox.min[a];
        }
        if (std::isnan(firstBox.max[a])) {
            result.bounds.max[a] = firstBox.max[a];
        }
    }
    return result;
}
