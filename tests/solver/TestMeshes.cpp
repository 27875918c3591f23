/*
 * Builds small cloth meshes for the solver tests. Every builder finishes by appending its mesh to
 * an empty record through merged, so tests receive the combined form rather than a bare cloth.
 * meshFromTriangles fills the arrays that twoTriangles and irregularMesh need, while mergedSheet
 * takes its cloth from makeSheetMesh.
 */
#include "tests/solver/TestMeshes.h"

#include <cmath>
#include <random>

#include "app/SheetMesh.h"

namespace {

MeshGeometry merged(const MeshGeometry& cloth) {
    MeshGeometry result;
    result.append(cloth, 0);
    return result;
}

} // namespace

MeshGeometry meshFromTriangles(const std::vector<double>& positions, const std::vector<int>& triangles,
                               int mode) {
    MeshGeometry mesh;
    mesh.patternCount = 1;
    mesh.positions = positions;
    mesh.triangles = triangles;
    for (std::size_t v = 0; v < positions.size() / 3; ++v) {
        mesh.uCoords.push_back(positions[3 * v]);
        mesh.vCoords.push_back(positions[3 * v + 1]);
    }
    // UV point v belongs to vertex v, so the same corner indices serve both arrays.
    mesh.triangleUVs = triangles;
    mesh.triangleModes.assign(triangles.size() / 3, mode);
    mesh.trianglePatterns.assign(triangles.size() / 3, 0);
    addEdgesAndFacePairs(mesh);
    return merged(mesh);
}

MeshGeometry twoTriangles() {
    return meshFromTriangles({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, {0, 1, 2, 2, 1, 3});
}

MeshGeometry mergedSheet(int columns, int rows) {
    SheetSpec spec;
    spec.columns = columns;
    spec.rows = rows;
    return merged(makeSheetMesh(spec));
}

MeshGeometry irregularMesh(int columns, int rows, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> dropOneIn(0, 24);
    const double radius = 2.0;
    std::vector<double> positions;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            // Arc length is radius * angle = 0.5 * (i + jitter), so column 4 without jitter sits
            // at 1 radian. Jitter stays within 0.3 of a step, which keeps neighbouring columns and
            // rows in order.
            const double angle = (i + jitter(random)) / radius * 0.5;
            positions.insert(positions.end(),
                             {radius * std::sin(angle), j + jitter(random), radius * std::cos(angle)});
        }
    }
    std::vector<int> triangles;
    for (int j = 0; j + 1 < rows; ++j) {
        for (int i = 0; i + 1 < columns; ++i) {
            const int a = j * columns + i, b = a + 1, c = a + columns, d = c + 1;
            const bool alongAD = coin(random) == 1;
            // Splits the quad into (a, c, d) and (a, d, b), or into (a, c, b) and (b, c, d); both
            // choices wind the same way, so neighbours agree on their facing.
            const int quad[2][3] = {{a, c, alongAD ? d : b},
                                    {alongAD ? a : b, alongAD ? d : c, alongAD ? b : d}};
            for (const auto& triangle : quad) {
                if (dropOneIn(random) != 0) {
                    triangles.insert(triangles.end(), triangle, triangle + 3);
                }
            }
        }
    }
    MeshGeometry mesh = meshFromTriangles(positions, triangles, 3);
    // Counts the triangles that were kept, so the modes alternate by index even where one was
    // dropped.
    for (std::size_t t = 1; t < mesh.triangleModes.size(); t += 2) {
        mesh.triangleModes[t] = 4;
    }
    return mesh;
}
