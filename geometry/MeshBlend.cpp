// The weighted per-vertex mean of several meshes' points.
#include "geometry/MeshBlend.h"

// Filters the inputs by array size first, which makes every later index valid, and then gives each
// vertex shares that add up to 1 apart from rounding. The same share scales all three coordinates
// of an input's point. With no fitting input the result is all zeros.
std::vector<double> blendPositions(const std::vector<BlendInput>& inputs, std::size_t vertexCount) {
    std::vector<const BlendInput*> fitting;
    for (const BlendInput& input : inputs) {
        if (input.map.size() == vertexCount && input.positions.size() == 3 * vertexCount) {
            fitting.push_back(&input);
        }
    }
    std::vector<double> result(3 * vertexCount, 0.0);
    for (std::size_t k = 0; k < vertexCount; ++k) {
        double denominator = 0.0;
        for (const BlendInput* input : fitting) {
            denominator += input->weight * input->map[k];
        }
        const bool plainMean = denominator == 0.0;
        for (const BlendInput* input : fitting) {
            // Weights 1 and 3 with map values of 0.5 give a denominator of 2 and shares of 0.25
            // and 0.75.
            const double share = plainMean ? 1.0 / static_cast<double>(fitting.size())
                                           : input->weight * input->map[k] / denominator;
            for (std::size_t axis = 0; axis < 3; ++axis) {
                result[3 * k + axis] += input->positions[3 * k + axis] * share;
            }
        }
    }
    return result;
}
