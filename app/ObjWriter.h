#pragma once

#include <string>
#include <vector>

// Writes a polygon mesh as a Wavefront OBJ file: `positions` holds x, y, z per vertex; `faceSizes` the
// corner count of each face and `faceVertices` their zero-based vertex ids, face after face. Returns false
// when the file cannot be written.
bool writeObj(const std::string& path, const double* positions, int vertexCount,
              const std::vector<int>& faceSizes, const std::vector<int>& faceVertices);
