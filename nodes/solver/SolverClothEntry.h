#pragma once

#include <maya/MObject.h>

// The solver node's view of one cloth of the merged mesh: where its vertices, triangles and bend elements
// start in the merged numbering and how many there are, so that entry k owns the merged ranges
// [offset, offset + count). Entries are found by `clothNode`, never by position among connections.
struct SolverClothEntry {
    // Rest-shape mode of the cloth's first triangle: 0 for a cloth made from patterns.
    int mode = 0;
    int vertexCount = 0;
    int triangleCount = 0;
    int facePairCount = 0;
    // Material slots the cloth's patterns take in the merged mesh.
    int patternCount = 0;
    int vertexOffset = 0;
    int triangleOffset = 0;
    int facePairOffset = 0;
    // The cloth's state was produced or supplied in this evaluation.
    bool updated = false;
    bool intraClothCollision = true;
    bool interClothCollision = true;
    MObject clothNode;

    bool holdsLocalVertex(int localIndex) const { return localIndex >= 0 && localIndex < vertexCount; }
};
