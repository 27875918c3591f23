#pragma once

#include <functional>

#include "solver/ClothSolver.h"
#include "solver/MeshGeometry.h"

// A unit sheet of side x side vertices whose half beyond x = 0.5 lies folded over the other half, shifted
// by a third of a cell; folded vertex v lies foldedHeight(v) thickness units above the lower half.
MeshGeometry foldedSheetMesh(int side, const std::function<double(int)>& foldedHeight);

// Sets `solver` up over `mesh` with the sample cotton, 48 steps per second and self-collision held by the
// repulsion alone: no correction passes, no collider contact.
void setUpFoldedSheetSolver(ClothSolver& solver, const MeshGeometry& mesh, bool selfRecovery);
