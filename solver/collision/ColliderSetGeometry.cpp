// Normals, region filters and participation of the merged collider mesh's elements.
#include "solver/collision/ColliderSet.h"

#include <algorithm>

#include "solver/ParallelLoops.h"

namespace {

Vector3 unit(const Vector3& v) {
    return unitOrZero(v, length(v));
}

void store(double* flat, int index, const Vector3& v) {
    flat[3 * index] = v.x;
    flat[3 * index + 1] = v.y;
    flat[3 * index + 2] = v.z;
}

bool pointInRegion(int pointRegion, int r) {
    return pointRegion == 0 || pointRegion == r;
}

} // namespace

// Reads the current buffer, so it must run again whenever that buffer changes. The order is fixed:
// triangle normals first, since both the vertex sums and the inner edge normals are built from
// them.
void ColliderSet::computeNormals() {
    triangleNormals.assign(3 * static_cast<std::size_t>(triangleCount), 0.0);
    vertexNormals.assign(3 * static_cast<std::size_t>(vertexCount), 0.0);
    for (int t = 0; t < triangleCount; ++t) {
        const int* corner = &triangles[3 * t];
        const Vector3 a = currentPoint(corner[0]);
        const Vector3 n = unit(cross(currentPoint(corner[1]) - a, currentPoint(corner[2]) - a));
        store(triangleNormals.data(), t, n);
        // Unit normals are summed, so a large triangle weighs no more than a small one at a shared
        // corner. Triangles sharing a corner add to the same slot, which is why this loop stays on
        // one thread.
        for (int k = 0; k < 3; ++k) {
            store(vertexNormals.data(), corner[k], vertexNormal(corner[k]) + n);
        }
    }
    for (int v = 0; v < vertexCount; ++v) {
        store(vertexNormals.data(), v, unit(vertexNormal(v)));
    }
    // The zero fill is what border edges keep, since the loop skips them. Each pass writes only
    // its own edge's three numbers, so the threads need no locking.
    innerEdgeNormals.assign(3 * static_cast<std::size_t>(edgeCount), 0.0);
#pragma omp parallel for schedule(static) if (edgeCount >= kMinParallelCount)
    for (int e = 0; e < edgeCount; ++e) {
        const int second = edgeTriangles[2 * e + 1];
        if (second >= 0) {
            store(innerEdgeNormals.data(), e,
                  unit(triangleNormal(edgeTriangles[2 * e]) + triangleNormal(second)));
        }
    }
}

Vector3 ColliderSet::borderEdgeNormal(int e) const {
    const int first = edgeTriangles[2 * e];
    // A border edge: its direction along the triangle's corner order, turned in the triangle's plane to
    // point away from it; all from the current positions, like the triangle normal.
    const int* corner = &triangles[3 * first];
    const int a = edges[2 * e];
    const int b = edges[2 * e + 1];
    // Matches in either direction, because an edge may store its ends against the triangle's
    // corner order.
    const auto joins = [a, b](int p, int q) { return (a == p && b == q) || (a == q && b == p); };
    // The third side is the default, left standing when neither of the other two matches.
    int from = corner[2];
    int to = corner[0];
    if (joins(corner[0], corner[1])) {
        from = corner[0];
        to = corner[1];
    } else if (joins(corner[1], corner[2])) {
        from = corner[1];
        to = corner[2];
    }
    // For corners (0,0,0), (1,0,0), (0,1,0) the normal is (0,0,1); the side from the first to the
    // second corner gives (1,0,0) x (0,0,1) = (0,-1,0), away from the third corner.
    return unit(cross(currentPoint(to) - currentPoint(from), triangleNormal(first)));
}

bool ColliderSet::vertexInRegion(int point, int r) const {
    return pointInRegion(regionIds[point], r);
}

bool ColliderSet::edgeInRegion(int e, int r) const {
    const int first = regionIds[edges[2 * e]];
    const int second = regionIds[edges[2 * e + 1]];
    // With r = 3, regions 0 and 5 pass, while 3 and 5 do not: one matching end is not enough.
    return first == 0 || second == 0 || (first == r && second == r);
}

bool ColliderSet::triangleInRegion(int t, int r) const {
    const int* corner = &triangles[3 * t];
    const int regions[3] = {regionIds[corner[0]], regionIds[corner[1]], regionIds[corner[2]]};
    return std::ranges::any_of(regions, [](int region) { return region == 0; }) ||
           std::ranges::all_of(regions, [r](int region) { return region == r; });
}
