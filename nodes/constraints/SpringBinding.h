#pragma once

#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>
#include <maya/MPoint.h>
#include <maya/MPointArray.h>

// The stored binding of an attach spring as it is read back: per source vertex j, target vertex ids
// [3j, 3j + 3) and weights [2j, 2j + 2). The arrays come from the scene, so every row is checked against
// their lengths and the target's vertices before it is used.
namespace weftrix {

struct SpringBinding {
    MIntArray vertexIds;
    MDoubleArray weights;

    // Whether the arrays hold rows for `rowCount` source vertices.
    bool holdsRows(unsigned rowCount) const;
    // The bound point of row `row` on the target as its points are now; false when the row is missing or
    // names a vertex the target does not have.
    bool boundPoint(const MPointArray& target, unsigned row, MPoint& point) const;
};

} // namespace weftrix
