#pragma once

#include <vector>

// The mesh record that travels from the garment geometry to the cloth and the solver. Indices are 32-bit
// ints, coordinates and angles doubles. Counts follow from the lengths: vertices = positions / 3,
// triangles = triangles / 3, edges = edges / 2, face pairs = facePairs / 2, UV points = uCoords.
struct MeshGeometry {
    int patternCount = 0;
    std::vector<int> triangleModes;         // per triangle, RestShapeMode 0 to 4
    std::vector<double> positions;          // x, y, z per vertex
    std::vector<int> triangles;             // three vertex ids per triangle
    std::vector<int> edges;                 // two vertex ids per edge
    std::vector<int> facePairs;             // two triangle ids per pair of triangles sharing an edge
    std::vector<int> triangleEdges;         // three edge ids per triangle; -1 for a face that is not one
    std::vector<double> uCoords;            // per UV point
    std::vector<double> vCoords;            // per UV point
    std::vector<int> triangleUVs;           // three UV point ids per triangle
    std::vector<double> facePairRestAngles; // per face pair, radians
    std::vector<int> weldPairs;             // (removed vertex, kept vertex) per seam weld
    std::vector<int> trianglePatterns;      // pattern id per triangle: selects its material
    std::vector<int> vertexOwners;          // cloth index per vertex, filled by append
    std::vector<int> polygonVertices;       // vertex ids of the output polygons
    std::vector<int> polygonCounts;         // vertex count per output polygon
    std::vector<int> uvIds;                 // UV point id per output polygon corner
    std::vector<int> uvCounts;              // UV id count per output polygon

    int vertexCount() const { return static_cast<int>(positions.size() / 3); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    int edgeCount() const { return static_cast<int>(edges.size() / 2); }
    int facePairCount() const { return static_cast<int>(facePairs.size() / 2); }
    int uvCount() const { return static_cast<int>(uCoords.size()); }

    // Appends another cloth's record, renumbering its indices after this record's elements and recording
    // `clothIndex` as the owner of each appended vertex. Negative ids are placeholders ("none") and stay so.
    MeshGeometry& append(const MeshGeometry& other, int clothIndex);
};
