/*
 * Sizes and clears the per-vertex, per-triangle and per-bend arrays together, so that each matches
 * its element count and keeps no value from an earlier allocation.
 */
#include "solver/MaterialArrays.h"

namespace {

template <typename T> void zeroed(std::vector<T>& values, int count) {
    values.assign(static_cast<std::size_t>(count), T{});
}

} // namespace

void MaterialArrays::allocate(int vertexCount, int triangleCount, int bendCount) {
    for (auto* perVertex : {&viscousDamp, &friction, &mass}) {
        zeroed(*perVertex, vertexCount);
    }
    for (auto* perTriangle : {&stretch, &compression, &stretchDamp, &shear, &airDrag, &rubber, &pressure}) {
        zeroed(*perTriangle, triangleCount);
    }
    // Held apart from the loop above because its elements are bytes, not doubles.
    zeroed(overrideCompression, triangleCount);
    for (auto* perBend : {&bend, &bendDamp, &bendYield, &bendPlasticity}) {
        zeroed(*perBend, bendCount);
    }
    zeroed(gravity, 3 * vertexCount);
}
