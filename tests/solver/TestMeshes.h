#pragma once

#include <vector>

#include "solver/MeshGeometry.h"

// Merged one-cloth records for the set-up tests.

// From positions and triangles: edges and face pairs numbered as addEdgesAndFacePairs numbers them, one UV
// point per vertex at its (x, y), every triangle of rest shape mode `mode` and pattern 0.
MeshGeometry meshFromTriangles(const std::vector<double>& positions, const std::vector<int>& triangles,
                               int mode = 0);

// The triangles (0, 1, 2) and (2, 1, 3) of the unit square in the xy-plane, sharing the edge (1, 2).
MeshGeometry twoTriangles();

// A flat sheet of columns x rows vertices in the xz-plane, one unit square, UVs equal to x and z.
MeshGeometry mergedSheet(int columns, int rows);

// An irregular, curved mesh: a jittered grid with diagonals chosen at random and a few triangles left out,
// rolled onto a cylinder, rest shape from the 3-D positions (modes 3 and 4 alternating).
MeshGeometry irregularMesh(int columns, int rows, unsigned seed);
