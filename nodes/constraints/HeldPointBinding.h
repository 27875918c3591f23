#pragma once

#include "nodes/constraints/HeldPointPlacement.h"

#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>
#include <maya/MPointArray.h>
#include <maya/MVectorArray.h>

// An attach constraint's binding as it is saved with the scene: for held point k the target's vertex ids
// a, b, c at [3k, 3k + 3) of `vertexIds`, u and v at [2k, 2k + 2) of `coordinates` and h at k of `heights`.
namespace weftrix {

struct HeldPointBinding {
    MIntArray vertexIds;
    MDoubleArray coordinates;
    MDoubleArray heights;

    unsigned count() const { return heights.length(); }
    // Whether the three arrays hold the rows of the same number of points.
    bool isConsistent() const;
    // Whether every id names one of the target's `vertexCount` vertices.
    bool namesVerticesBelow(int vertexCount) const;
    void append(const int ids[3], const HeldPointPlacement& placement);
    // The held points on the target as its points are now. The binding must be consistent and name only
    // vertices of `target`.
    MVectorArray heldPoints(const MPointArray& target) const;
};

} // namespace weftrix
