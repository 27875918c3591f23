#pragma once

#include "solver/MeshGeometry.h"

// Small mesh records for the geometry tests.
namespace fixtures {

// One mapped triangle, the record of the data type's worked example.
inline MeshGeometry oneTriangle() {
    MeshGeometry mesh;
    mesh.patternCount = 1;
    mesh.triangleModes = {2};
    mesh.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    mesh.triangles = {0, 1, 2};
    mesh.edges = {0, 1, 1, 2, 2, 0};
    mesh.triangleEdges = {0, 1, 2};
    mesh.uCoords = {0, 1, 0.5};
    mesh.vCoords = {0, 0, 1};
    mesh.triangleUVs = {0, 1, 2};
    mesh.trianglePatterns = {0};
    mesh.polygonVertices = {0, 1, 2};
    mesh.polygonCounts = {3};
    mesh.uvIds = {0, 1, 2};
    mesh.uvCounts = {3};
    return mesh;
}

// A unit square split along its diagonal 0-2 into two triangles that form one face pair, unmapped.
inline MeshGeometry twoTriangleSquare() {
    MeshGeometry mesh;
    mesh.patternCount = 1;
    mesh.triangleModes = {3, 3};
    mesh.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    mesh.triangles = {0, 1, 2, 0, 2, 3};
    mesh.edges = {0, 1, 1, 2, 2, 0, 2, 3, 3, 0};
    mesh.facePairs = {0, 1};
    mesh.triangleEdges = {0, 1, 2, 2, 3, 4};
    mesh.facePairRestAngles = {0.0};
    mesh.trianglePatterns = {0, 0};
    mesh.polygonVertices = {0, 1, 2, 3};
    mesh.polygonCounts = {4};
    return mesh;
}

} // namespace fixtures
