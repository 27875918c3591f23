#pragma once

#include "solver/forces/Vector3.h"

// Where a point lies in a triangle, as the weights of two corners: the point is
// p2 + b0 (p0 - p2) + b1 (p1 - p2). Host-free, so that bindings can be checked without a scene.
namespace weftrix {

struct BarycentricWeights {
    double b0 = 0.0;
    double b1 = 0.0;
};

// Whether the triangle has area enough to hold weights: its Gram determinant above 1e-20 of the product of
// its two edges' squared lengths.
bool spansArea(const Vector3& p0, const Vector3& p1, const Vector3& p2);

// The least-squares weights of `point` in the triangle (p0, p1, p2). A triangle without area (its Gram
// determinant within 1e-20 of the product of its two edges' squared lengths) has no such weights: the point
// is given the weights of the corner nearest to it, (1, 0), (0, 1) or (0, 0), so that a binding never
// holds a value that is not a number.
BarycentricWeights barycentricWeights(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                      const Vector3& point);

// The point that the weights name in the triangle (p0, p1, p2).
Vector3 pointFromWeights(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                         const BarycentricWeights& weights);

} // namespace weftrix
