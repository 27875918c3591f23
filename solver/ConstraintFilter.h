#pragma once

#include <cstdint>

#include "solver/ClothSolver.h"
#include "solver/SegmentFilter.h"

// product := m y for one 3-vector segment; product must not overlap y.
inline void multiplySegment(const Matrix3& m, const double* y, double* product) {
    for (int i = 0; i < 3; ++i) {
        product[i] = m(i, 0) * y[0] + m(i, 1) * y[1] + m(i, 2) * y[2];
    }
}

// How the filter treats vertex v. Only point or attach (1), line (2) and plane (3) hold a vertex; the soft
// value -1 does not. A point or attach constraint zeroes the segment outright: a product with its zero
// filter would turn inf into NaN.
inline SegmentFilter segmentFilterOf(const ClothSolver& solver, int v) {
    constexpr std::int8_t kPointConstraint = 1;
    const auto vertex = static_cast<std::size_t>(v);
    const std::int8_t flag = solver.constraintFlag[vertex];
    if (flag > 0) {
        return flag == kPointConstraint ? SegmentFilter::Zero : SegmentFilter::Project;
    }
    const bool still = solver.materials.mass[vertex] == 0.0 || solver.vertexTriangles[vertex].empty();
    return still ? SegmentFilter::Zero : SegmentFilter::Keep;
}

// Applies `filter` to the segment y; `projection` serves SegmentFilter::Project only.
inline void applySegmentFilter(SegmentFilter filter, const Matrix3& projection, double* y) {
    switch (filter) {
    case SegmentFilter::Keep:
        return;
    case SegmentFilter::Zero:
        y[0] = y[1] = y[2] = 0.0;
        return;
    case SegmentFilter::Project: {
        const double segment[3] = {y[0], y[1], y[2]};
        multiplySegment(projection, segment, y);
        return;
    }
    }
}

// Projects the segment y of vertex v onto the directions in which v may move.
inline void filterSegment(const ClothSolver& solver, int v, double* y) {
    applySegmentFilter(segmentFilterOf(solver, v), solver.filterMatrices[static_cast<std::size_t>(v)], y);
}
