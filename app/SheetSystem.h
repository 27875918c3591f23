#pragma once

#include "app/SheetMesh.h"
#include "solver/ClothSolver.h"

// Solver states for the tests and benchmarks of the system matrix and the linear solve: small hand-built
// structures, sheets set up from their mesh with a stiffness like a mass-spring cloth's, and the numbering
// of a step in which every vertex takes part.

// Sizes `solver` for `vertexCount` vertices and no elements: arrays allocated, unit masses, no block entries.
void sizeSolver(ClothSolver& solver, int vertexCount);

// Gives the pair (a, b), a != b, a static block entry as set-up does: a new entry coupling the two vertices,
// recorded in both neighbour lists. Returns the entry index, or -1 when the entries cannot grow.
int addStaticPair(ClothSolver& solver, int a, int b);

// Puts every vertex into the reduced system, numbered in vertex order.
void numberAllVertices(ClothSolver& solver);

// Sets `solver` up with a sheet of spec's size, gives it masses from the rest areas (scaled to a mean of 1)
// and puts every vertex into the system. The matrix is assembled, not yet compressed: for each edge and
// each pair of opposite bend vertices (a, b) with unit direction d, K = k (d d^T + 0.1 I), with k =
// `stiffness` for an edge and a tenth of it for a bend pair, added to both diagonal blocks and subtracted
// between them; plus the mass on the diagonal. Symmetric positive definite. False when set-up refuses.
bool makeSheetSystem(ClothSolver& solver, const SheetSpec& spec, double stiffness);
