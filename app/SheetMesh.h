#pragma once

#include "solver/MeshGeometry.h"

// A rectangular sheet of cloth lying flat in the xz-plane at height `height`, from (0, height, 0) to
// (width, height, depth), with `columns` x `rows` vertices. The quads are split along alternating
// diagonals so that the mesh is mirror-symmetric about both centre lines when the quad counts are even.
// One pattern, rest shape from the UVs (which equal the flat positions), flat rest angles.
struct SheetSpec {
    int columns = 2;
    int rows = 2;
    double width = 1.0;
    double depth = 1.0;
    double height = 0.0;
};

MeshGeometry makeSheetMesh(const SheetSpec& spec);

// Fills the edges, face pairs (flat rest angles) and triangle edges of a record from its triangles: edges
// numbered in first-seen order, each inner edge pairing the two triangles that use it.
void addEdgesAndFacePairs(MeshGeometry& mesh);
