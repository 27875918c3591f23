#pragma once

#include <maya/MObject.h>

// Mesh data of a wavy n x n grid of quads, each split into two triangles: (n + 1)^2 vertices, 2 n^2
// triangles, the kind of surface that cloth binds to and collides with.
MObject waveGrid(int n);
