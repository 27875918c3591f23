#pragma once

#include "solver/forces/Vector3.h"

#include <span>

// Restricting a per-vertex vector field to listed vertices on chosen sides of a surface. Host-free.
namespace weftrix {

// Whether a field vector lies on the positive side of the surface at a vertex with this normal; a vector
// along the surface, or a vertex without a normal, counts as positive.
bool isOnPositiveSide(const Vector3& normal, const Vector3& fieldVector);

struct FieldFilterSettings {
    double multiplier = 1.0;
    bool positiveSide = true;
    bool negativeSide = true;
};

// Writes input[v] x weights[v] x multiplier into output[v] for every listed vertex v that is on a kept side;
// other entries of `output` are left alone. `normals` holds the normal of each listed entry, in list
// order; an entry beyond it has no normal. A listed index outside the field is skipped.
// `weights` and `output` hold one value per vector of `input`.
void filterField(std::span<const Vector3> input, std::span<const int> vertexIndices,
                 std::span<const Vector3> normals, std::span<const double> weights,
                 const FieldFilterSettings& settings, std::span<Vector3> output);

} // namespace weftrix
