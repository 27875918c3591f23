#pragma once

#include "solver/MeshGeometry.h"

// What is structurally wrong with a mesh record that came from outside (a scene file, another node). The
// check is weaker than the solver's set-up check: it asks only that every array can be walked and every
// index followed without leaving the array it points into, so that any reader may trust the record.
enum class MeshStructureFault {
    kNone,
    kNegativePatternCount,
    // A flat array whose length is not a whole number of its tuples (positions, triangles, edges,
    // face pairs, weld pairs).
    kPartialTuple,
    // A per-triangle, per-face-pair or per-vertex array whose length does not fit the counts, U and V
    // arrays of different lengths, or more UV triples than triangles.
    kLengthMismatch,
    // Polygon counts that are negative or do not add up to the polygon corner list (or UV counts to the UV
    // ids), or UV counts for another number of polygons.
    kPolygonCountMismatch,
    // A vertex id of a triangle, edge, weld pair or polygon outside the vertices.
    kVertexOutOfRange,
    // A triangle id of a face pair outside the triangles.
    kTriangleOutOfRange,
    // An edge id of a triangle outside the edges and not -1 ("no edge").
    kEdgeOutOfRange,
    // A UV id of a triangle corner or polygon corner outside the UV points.
    kUVOutOfRange,
    // A pattern id outside 0 to patternCount - 1.
    kPatternOutOfRange,
};

// The first structural fault of the record, or kNone. An empty record passes. `triangleUVs` may hold fewer
// triples than there are triangles (a partly mapped mesh); `vertexOwners` is empty or has one entry per
// vertex.
MeshStructureFault checkMeshStructure(const MeshGeometry& mesh);

// A short English description of the fault for error messages ("a vertex id is out of range").
const char* describeMeshStructureFault(MeshStructureFault fault);
