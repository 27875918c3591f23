#pragma once

#include <optional>

#include "solver/SolverInputs.h"

// Whether a record fits a mesh of `vertexCount` vertices. The setters keep every record as given and say
// once which ones do not fit; the terms skip what does not fit at every step, since a later set-up may
// also bring a smaller mesh under records set before it.

// The first of the record's vertices that is outside the mesh.
std::optional<int> vertexOutsideMesh(const ConstraintInput& record, int vertexCount);
// The first end of the spring that names a vertex outside the mesh; a negative end is the anchor.
std::optional<int> vertexOutsideMesh(const SpringInput& record, int vertexCount);
// The first of the attached vertex and the triangle's corners that is outside the mesh.
std::optional<int> vertexOutsideMesh(const AttachSpringInput& record, int vertexCount);
// True when every goal vertex is a vertex of the mesh and every map has an entry for each.
bool goalFitsMesh(const GoalInput& record, int vertexCount);
// The number of goal vertices of a record: its goal positions / 3.
int goalVertexCount(const GoalInput& record);
