#pragma once

#include <vector>

// One mesh taking part in a blend: its weight (positive and finite), its per-vertex map and its points
// (x, y, z per vertex), both for the same vertex count.
struct BlendInput {
    double weight;
    std::vector<double> map;
    std::vector<double> positions;
};

// Vertex k of the result is the sum of weight · map[k] · p[k] over the inputs divided by the sum of
// weight · map[k]; where that sum is exactly 0 the vertex is the plain mean of the inputs. Inputs whose
// map or positions do not fit `vertexCount` are left out.
std::vector<double> blendPositions(const std::vector<BlendInput>& inputs, std::size_t vertexCount);
