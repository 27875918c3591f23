#pragma once

#include "solver/MaterialInput.h"
#include "solver/MeshGeometry.h"
#include "solver/SolverInputs.h"

// The material of the samples: a light cotton-like cloth under gravity along -y, in metres and seconds.
MaterialInput sampleCotton();

// Holds the two corners of the first row of a sheet made by makeSheetMesh where they lie.
ConstraintInput pinFirstRowCorners(const MeshGeometry& sheet, int columns);
