// First and second backward differences of three equally spaced samples.
#include "nodes/constraints/BackwardDifferences.h"

namespace weftrix {

Kinematics backwardDifferences(const Vector3& p0, const Vector3& p1, const Vector3& p2, double dt) {
    const Vector3 previousVelocity = (1.0 / dt) * (p1 - p2);
    const Vector3 velocity = (1.0 / dt) * (p0 - p1);
    return {velocity, (1.0 / dt) * (velocity - previousVelocity)};
}

} // namespace weftrix
