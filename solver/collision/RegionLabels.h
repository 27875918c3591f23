#pragma once

#include "solver/Array.h"

// The intersection paths whose regions an element belongs to, by path number: `labelsA` and `labelsB` on
// the two opposite sides of a path, `labelsC` on the path itself (or in the region of a path through a
// shared vertex). The fallback is -1, so that the last label of an empty list never matches a path.
struct RegionLabels {
    RegionLabels() {
        labelsA.setFallback(-1);
        labelsB.setFallback(-1);
        labelsC.setFallback(-1);
    }

    void resetLabels() {
        labelsA.reset();
        labelsB.reset();
        labelsC.reset();
    }

    Array<int> labelsA;
    Array<int> labelsB;
    Array<int> labelsC;
};

// Appends `label` unless it already ends the list: a path labels each element once per list.
inline void appendUnlessLast(Array<int>& labels, int label) {
    if (labels.last() != label) {
        labels.append(label);
    }
}

// The first label of `first`, in list order, that `second` also holds; -1 when they share none.
inline int firstSharedLabel(const Array<int>& first, const Array<int>& second) {
    for (int i = 0; i < first.count(); ++i) {
        if (second.holdsFromEnd(first.at(i))) {
            return first.at(i);
        }
    }
    return -1;
}

// Whether two label lists share a value.
inline bool labelsMeet(const Array<int>& first, const Array<int>& second) {
    return firstSharedLabel(first, second) >= 0;
}
