// The oriented triangles of a host polygon and the UV of a polygon corner, shared by the mesh nodes.
#include "geometry/PolygonTriangles.h"

// The cross product of the two sides from the first corner points the way the corner order turns,
// and its dot product with `normal` gives the facing.
bool facesAgainst(const MPointArray& corners, const MVector& normal) {
    const double facing = ((corners[1] - corners[0]) ^ (corners[2] - corners[0])) * normal;
    // Negating `>=` rather than writing `< 0.0` makes a facing that is not a number return true,
    // while a facing of exactly 0 returns false.
    return !(facing >= 0.0);
}

std::vector<std::array<int, 3>> orientedPolygonTriangles(const MItMeshPolygon& polygon) {
    std::vector<std::array<int, 3>> triangles;
    int count = 0;
    if (!polygon.hasValidTriangulation() || !polygon.numTriangles(count)) {
        return triangles;
    }
    MVector normal;
    polygon.getNormal(normal, MSpace::kWorld);
    triangles.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        MPointArray corners;
        MIntArray ids;
        if (!polygon.getTriangle(i, corners, ids, MSpace::kWorld) || ids.length() != 3 ||
            corners.length() != 3) {
            continue;
        }
        // Swapping two corners reverses the winding and leaves the first in place: ids 4, 7, 9
        // become 4, 9, 7.
        triangles.push_back(facesAgainst(corners, normal) ? std::array<int, 3>{ids[0], ids[2], ids[1]}
                                                          : std::array<int, 3>{ids[0], ids[1], ids[2]});
    }
    return triangles;
}

int cornerUV(const MItMeshPolygon& polygon, const MIntArray& polygonVertices, int vertex, bool lastCorner) {
    int found = -1;
    for (unsigned corner = 0; corner < polygonVertices.length(); ++corner) {
        if (polygonVertices[corner] != vertex) {
            continue;
        }
        int uv = -1;
        // With `lastCorner` set, a later corner without a UV replaces an earlier corner's id with
        // -1.
        found = polygon.getUVIndex(static_cast<int>(corner), uv) ? uv : -1;
        if (!lastCorner) {
            break;
        }
    }
    return found;
}
