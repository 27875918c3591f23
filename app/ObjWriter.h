#pragma once

#include <string>
#include <vector>

// Writes a triangle mesh as a Wavefront OBJ file: `positions` holds x, y, z per vertex, `triangles` three
// zero-based vertex ids per face. Returns false when the file cannot be written.
bool writeObj(const std::string& path, const double* positions, int vertexCount,
              const std::vector<int>& triangles);
