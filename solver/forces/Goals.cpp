#include "solver/forces/Goals.h"

#include <algorithm>
#include <cmath>

#include "solver/forces/Matrix3Helpers.h"

namespace {

// Goal strengths, dampings and force limits of the spring and normal methods are set in thousandths.
constexpr double kThousandth = 0.001;

double forceCap(const GoalVertex& goal) {
    return std::max(0.0, goal.forceLimit * goal.forceLimitWeight * kThousandth);
}

double thousandthDamping(const GoalVertex& goal) {
    return goal.damping * goal.dampingWeight * kThousandth;
}

} // namespace

bool springGoal(const GoalVertex& goal, const JacobianWeights& weights, VertexShare& out) {
    double stiffness = goal.strength * goal.strengthWeight * kThousandth;
    if (stiffness < 0.0) {
        return false;
    }
    if (goal.limited) {
        // The cap is not negative, so a capped force always has a distance to divide by.
        const double cap = forceCap(goal);
        const double distance = length(goal.offset);
        if (cap < stiffness * distance) {
            stiffness = cap / distance;
        }
    }
    out.force = stiffness * goal.offset;
    out.block = scaledIdentity(weights.stiffness * stiffness + weights.damping * thousandthDamping(goal));
    return true;
}

bool normalGoal(const GoalVertex& goal, const Vector3& normal, double restArea,
                const JacobianWeights& weights, VertexShare& out) {
    const double stiffness = goal.strength * restArea * goal.strengthWeight * kThousandth;
    // Tested on the stiffness, not on the force: a vertex in the triangle's plane has no force, and a
    // negative stiffness would still make its block negative.
    if (stiffness < 0.0) {
        return false;
    }
    const double along = dot(goal.offset, normal);
    double size = stiffness * std::abs(along);
    if (goal.limited) {
        size = std::min(size, forceCap(goal));
    }
    out.force = (along > 0.0 ? size : -size) * normal;
    out.block = matrix3Scale(weights.stiffness * stiffness + weights.damping * thousandthDamping(goal),
                             outerProduct(normal, normal));
    return true;
}

VertexShare constraintGoal(const GoalVertex& goal, double mass, const JacobianWeights& weights) {
    const double weight = std::max(0.0, std::min(1.0, goal.strength) * goal.strengthWeight);
    const double stiffness = 100.0 * mass * weight / (1.0000001 - weight);
    const double damping =
        std::max(0.0, goal.damping * goal.dampingWeight * 0.5 * std::sqrt(mass * stiffness));
    VertexShare share;
    share.force = stiffness * goal.offset;
    share.block = scaledIdentity(weights.stiffness * stiffness + weights.damping * damping);
    return share;
}
