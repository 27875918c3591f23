/*
 * Generates a flat, regularly triangulated sheet and derives the edge topology of a triangle mesh.
 * The sheet is built in order: grid points with their UVs, triangles, the per-triangle arrays, and
 * last the edges, which are found from the finished triangles. One point serves one UV, so
 * positions and UVs share their indices.
 */
#include "app/SheetMesh.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

// The edge, face pair and triangle edge arrays must be empty on entry, since edge ids also index
// firstTriangle, which starts empty. For a 2 x 2 sheet with triangles (0, 2, 3) and (0, 3, 1), it
// finds five edges and one face pair, and the triangle edges are 0, 1, 2, 2, 3, 4.
void addEdgesAndFacePairs(MeshGeometry& mesh) {
    const int vertexCount = mesh.vertexCount();
    std::unordered_map<std::int64_t, int> edgeIds;
    std::vector<int> firstTriangle;
    edgeIds.reserve(static_cast<std::size_t>(3 * mesh.triangleCount()));
    for (int t = 0; t < mesh.triangleCount(); ++t) {
        for (int corner = 0; corner < 3; ++corner) {
            const int a = mesh.triangles[3 * t + corner];
            const int b = mesh.triangles[3 * t + (corner + 1) % 3];
            // Unique per unordered pair because the larger id is below vertexCount: with 961
            // vertices, the edge (5, 36) gives 5 * 961 + 36 = 4841. The product needs 64 bits on
            // large meshes.
            const std::int64_t key = std::int64_t{std::min(a, b)} * vertexCount + std::max(a, b);
            const auto [found, inserted] = edgeIds.try_emplace(key, mesh.edgeCount());
            if (inserted) {
                mesh.edges.insert(mesh.edges.end(), {a, b});
                firstTriangle.push_back(t);
            } else {
                mesh.facePairs.insert(mesh.facePairs.end(), {firstTriangle[found->second], t});
                mesh.facePairRestAngles.push_back(0.0);
            }
            // Gives three entries per triangle, where entry 3 * t + corner is the edge from that
            // corner to the next.
            mesh.triangleEdges.push_back(found->second);
        }
    }
}

MeshGeometry makeSheetMesh(const SheetSpec& spec) {
    MeshGeometry mesh;
    mesh.patternCount = 1;
    // Both counts must be at least 2, or there is no spacing to divide by; 31 columns over 1 m lie
    // 1/30 m apart.
    const double dx = spec.width / (spec.columns - 1);
    const double dz = spec.depth / (spec.rows - 1);
    for (int j = 0; j < spec.rows; ++j) {
        for (int i = 0; i < spec.columns; ++i) {
            mesh.positions.insert(mesh.positions.end(), {i * dx, spec.height, j * dz});
            mesh.uCoords.push_back(i * dx);
            mesh.vCoords.push_back(j * dz);
        }
    }
    const auto vertex = [&](int i, int j) { return j * spec.columns + i; };
    for (int j = 0; j + 1 < spec.rows; ++j) {
        for (int i = 0; i + 1 < spec.columns; ++i) {
            const int a = vertex(i, j), b = vertex(i + 1, j), c = vertex(i, j + 1), d = vertex(i + 1, j + 1);
            const auto addTriangle = [&](int p, int q, int r) {
                mesh.triangles.insert(mesh.triangles.end(), {p, q, r});
            };
            // Even quads are cut from a to d, odd ones from b to c. In all four triangles the
            // corners run so that the normal points along +y.
            if ((i + j) % 2 == 0) {
                addTriangle(a, c, d);
                addTriangle(a, d, b);
            } else {
                addTriangle(a, c, b);
                addTriangle(b, c, d);
            }
        }
    }
    mesh.triangleUVs = mesh.triangles;
    mesh.polygonVertices = mesh.triangles;
    mesh.polygonCounts.assign(static_cast<std::size_t>(mesh.triangleCount()), 3);
    mesh.triangleModes.assign(static_cast<std::size_t>(mesh.triangleCount()), 0);
    mesh.trianglePatterns.assign(static_cast<std::size_t>(mesh.triangleCount()), 0);
    addEdgesAndFacePairs(mesh);
    return mesh;
}
