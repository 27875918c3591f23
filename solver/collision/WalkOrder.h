#pragma once

#include "solver/Array.h"
#include "solver/collision/Intersection.h"
#include "solver/collision/UniformGrid.h"

// Puts `crossings`, found by a walk over more cells than `range`, into the order in which a walk over
// `range` alone meets their edges: cell by cell as forEachBucket visits them, and within a cell in bucket
// order. A crossing whose edge no bucket of the range holds is dropped, as that walk would never meet it.
// Each bucket lists its edges in increasing order, and no edge appears in two crossings. Returns the
// number of crossings kept; allocates nothing.
int orderAsWalkMeets(const UniformGrid& grid, const Array<int>* edgeBuckets, const CellRange& range,
                     Array<intersection>& crossings);
