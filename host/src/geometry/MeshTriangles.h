#pragma once

#include "geometry/MeshSource.h"
#include "geometry/PolygonGeometry.h"

namespace wfhost {

// The most triangles the mesh's polygons can have: a polygon of k corners has k - 2 or none.
inline std::size_t mostTriangles(const PolyMesh& mesh) {
    return mesh.polygons.items.size() - 2 * static_cast<std::size_t>(mesh.numPolygons());
}

// Calls visit(a, b, c) with the mesh's vertex ids of each triangle of a polygon's triangulation (taken in
// object space), without building anything for a polygon that is a triangle already.
template <typename Visit> void forEachTriangle(const PolyMesh& mesh, int polygon, const Visit& visit) {
    const int count = mesh.polygons.rowSize(polygon);
    const int* vertices = mesh.polygons.row(polygon);
    if (count == 3) {
        const MPoint corners[3] = {mesh.points()[vertices[0]], mesh.points()[vertices[1]],
                                   mesh.points()[vertices[2]]};
        if (hasArea(corners, 3)) {
            visit(vertices[0], vertices[1], vertices[2]);
        }
        return;
    }
    const std::vector<MPoint> corners = polygonPoints(mesh, polygon, mesh.points());
    for (const auto& triangle : triangulatePolygon(corners.data(), count).triangles) {
        visit(vertices[triangle[0]], vertices[triangle[1]], vertices[triangle[2]]);
    }
}

} // namespace wfhost
