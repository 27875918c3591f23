#pragma once

#include "solver/Array.h"

// One place where an edge of the cloth passes through a triangle of the cloth, or, in the list of traced
// paths, a marker: a separator (triangle = T, edge = E) ends a path or marks where it turned around, and a
// vertex marker (triangle = T + 1, edge = the vertex) records a mesh vertex the path ran into. Readers
// recognise markers by triangle >= T.
struct intersection {
    int triangle = -1;
    int edge = -1;
    double point[3] = {0.0, 0.0, 0.0};
    // Barycentric weights of the triangle's first, second and third corner.
    double weight[3] = {0.0, 0.0, 0.0};
    // 0 at the edge's first vertex, 1 at its second.
    double edgeParameter = 0.0;
};
static_assert(sizeof(intersection) == 64, "an intersection fills one cache line");

template <> struct ArrayFallback<intersection> {
    static constexpr intersection value() { return intersection{}; }
};

// Whether an entry of the traced paths is an intersection rather than a separator or a vertex marker.
inline bool isPathCrossing(const intersection& entry, int triangleCount) {
    return entry.triangle >= 0 && entry.triangle < triangleCount;
}
