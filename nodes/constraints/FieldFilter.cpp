// The field filter's selection of vectors by vertex list, side and weight.
#include "nodes/constraints/FieldFilter.h"

namespace weftrix {

// Copies scaled field vectors for listed vertices, dropping those on a side that is not kept. The
// side is the sign of the dot product with the normal, and a missing normal is taken as zero,
// which makes the product 0 and so positive.
bool isOnPositiveSide(const Vector3& normal, const Vector3& fieldVector) {
    return dot(normal, fieldVector) >= 0.0;
}

void filterField(std::span<const Vector3> input, std::span<const int> vertexIndices,
                 std::span<const Vector3> normals, std::span<const double> weights,
                 const FieldFilterSettings& settings, std::span<Vector3> output) {
    if (!settings.positiveSide && !settings.negativeSide) {
        return;
    }
    const bool bothSides = settings.positiveSide && settings.negativeSide;
    for (std::size_t i = 0; i < vertexIndices.size(); ++i) {
        const int vertex = vertexIndices[i];
        // The negative test comes first because the cast would turn a negative index into a huge
        // unsigned one.
        if (vertex < 0 || static_cast<std::size_t>(vertex) >= input.size() || vertex >= std::ssize(weights) ||
            vertex >= std::ssize(output)) {
            continue;
        }
        const Vector3& vector = input[vertex];
        if (!bothSides) {
            // Normals follow the list, but weights and vectors follow the vertex: for the list {7,
            // 2}, entry 0 uses normals[0] with weights[7] and input[7].
            const Vector3 normal = i < normals.size() ? normals[i] : Vector3{};
            if (isOnPositiveSide(normal, vector) != settings.positiveSide) {
                continue;
            }
        }
        // Assigned, not added, so a vertex listed twice is not counted twice.
        output[vertex] = (weights[vertex] * settings.multiplier) * vector;
    }
}

} // namespace weftrix
