// Sizing of a uniform grid and the saturating conversion of coordinates to cells.
#include "solver/collision/UniformGrid.h"

#include <cmath>

namespace {

// int(ratio) + 1 cells, at least one and at most the per-axis limit; NaN gives one.
int cellCount(double ratio) {
    if (!(ratio >= 0.0)) {
        return 1;
    }
    if (ratio >= UniformGrid::kMaxCellsPerAxis - 1) {
        return UniformGrid::kMaxCellsPerAxis;
    }
    return static_cast<int>(ratio) + 1;
}

} // namespace

void UniformGrid::size(const Aabb& box, const double (&startSize)[3]) {
    bounds = box;
    for (int a = 0; a < 3; ++a) {
        const double extent = box.extent(a);
        const bool hasStart = startSize[a] > 0.0;
        dims[a] = hasStart ? cellCount(extent / startSize[a]) : 1;
        cellSize[a] = extent / dims[a];
        if (!(cellSize[a] > 0.0)) {
            cellSize[a] = hasStart && std::isfinite(startSize[a]) ? startSize[a] : 1.0;
        }
    }
}

CellRange UniformGrid::clippedRangeOf(const Aabb& box) const {
    CellRange range;
    for (int a = 0; a < 3; ++a) {
        range[a] = std::clamp(rawCoordinate(box.min[a], a), 0, dims[a]);
        range[3 + a] = std::clamp(rawCoordinate(box.max[a], a), 0, dims[a]);
    }
    return range;
}
