#pragma once

#include "solver/Matrix3.h"
#include "solver/forces/ElementShare.h"
#include "solver/forces/Vector3.h"

// What a goal adds to one cloth vertex: a force and a diagonal block.
struct VertexShare {
    Vector3 force;
    Matrix3 block;
};

// One goal vertex: the offset from the cloth vertex to its goal position, and its record's values with
// the vertex's entries of the three maps beside them. Strength, damping and force limit of the spring and
// normal methods are given in thousandths.
struct GoalVertex {
    Vector3 offset;
    double strength = 0.0;
    double strengthWeight = 0.0;
    double damping = 0.0;
    double dampingWeight = 0.0;
    bool limited = false;
    double forceLimit = 0.0;
    double forceLimitWeight = 0.0;
};

// The shares below weigh their blocks as stiffness x (-df/dx) + damping x (-df/dv); the step gives 4h^2/9
// and h. Damping acts only through the blocks.

// A spring to the goal, k = strength x 1e-3: the force k d. With the limit on, a force larger than the
// cap (limit x 1e-3, a negative limit counting as zero) is cut to the cap by lowering k, and the block
// takes the lowered k. False, with `out` untouched, for a negative stiffness.
bool springGoal(const GoalVertex& goal, const JacobianWeights& weights, VertexShare& out);

// The pull of one adjacent triangle of unit normal n and rest area a towards the goal side of its plane:
// with s = d . n and k = strength x a x 1e-3, the force k s n, its size capped by the limit as above. The
// block uses the uncapped k and treats n as fixed. False, with `out` untouched, for a negative stiffness.
bool normalGoal(const GoalVertex& goal, const Vector3& normal, double restArea,
                const JacobianWeights& weights, VertexShare& out);

// A constraint-like spring that scales with the vertex's mass: with w = max(0, min(1, strength) x
// strengthWeight), k = 100 m w / (1.0000001 - w), which stays finite at w = 1, and the damping
// max(0, damping x dampingWeight x sqrt(m k) / 2). The force k d.
VertexShare constraintGoal(const GoalVertex& goal, double mass, const JacobianWeights& weights);
