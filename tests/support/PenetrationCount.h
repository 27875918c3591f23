#pragma once

#include <vector>

// Exact penetration checks for the physics tests: rounding cannot hide a crossing or invent one.

// The number of pairs of triangles that share no vertex and intersect (touching counts), over the 3N
// positions and the triangle table of one mesh.
int countIntersectingTrianglePairs(const std::vector<double>& positions, const std::vector<int>& triangles);
