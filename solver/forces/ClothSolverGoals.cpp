// Goals draw runs of cloth vertices towards the positions of a goal mesh: by a spring, along the normals
// of the vertex's triangles, or by a stiff mass-scaled spring that acts like a constraint.
#include "solver/ClothSolver.h"
#include "solver/InputRecordChecks.h"
#include "solver/ParallelLoops.h"
#include "solver/forces/ElementAssembly.h"
#include "solver/forces/Goals.h"

namespace {

enum AttractionMethod : std::int16_t { kVertexSpring = 0, kWindControl = 1, kConstraint = 2 };

// Goal vertex i of the record, acting on cloth vertex v whose current position is x_v.
GoalVertex goalVertex(const GoalInput& record, int i, const Vector3& position) {
    GoalVertex goal;
    goal.offset = Vector3::at(record.goalPositions.data(), i) - position;
    goal.strength = record.strength;
    goal.strengthWeight = record.strengthMap[i];
    goal.damping = record.damping;
    goal.dampingWeight = record.dampingMap[i];
    goal.limited = record.enableForceLimit;
    goal.forceLimit = record.forceLimit;
    goal.forceLimitWeight = record.forceLimitMap[i];
    return goal;
}

// Runs share(v, goal) for every goal vertex of the record whose cloth vertex is not fully held, in one
// parallel loop. The goal vertices of one record are distinct cloth vertices, so each iteration writes
// its own vertex.
template <typename Share> void forEachGoalVertex(ClothSolver& solver, const GoalInput& record, Share share) {
    const double* x = solver.positionBuffers[solver.currentBuffer].data();
    const int count = goalVertexCount(record);
#pragma omp parallel for schedule(dynamic, 100) if (count >= kMinParallelCount)
    for (int i = 0; i < count; ++i) {
        const int v = record.firstVertex + i;
        if (solver.constraintFlag[v] != 1) {
            share(v, goalVertex(record, i, Vector3::at(x, v)));
        }
    }
}

} // namespace

void ClothSolver::CalcGoalForce() {
    const JacobianWeights weights{stiffnessCoefficient, timeStep};
    for (const GoalInput& record : goals.current) {
        if (!record.active || !goalFitsMesh(record, vertexCount)) {
            continue;
        }
        switch (record.attractionMethod) {
        case kVertexSpring:
            forEachGoalVertex(*this, record, [&](int v, const GoalVertex& goal) {
                VertexShare share;
                if (springGoal(goal, weights, share)) {
                    addVertexShare(*this, v, share.force, share.block);
                }
            });
            break;
        case kWindControl:
            forEachGoalVertex(*this, record, [&](int v, const GoalVertex& goal) {
                for (const int t : vertexTriangles[v]) {
                    VertexShare share;
                    if (normalGoal(goal, Vector3::at(faceNormals.data(), t), restArea[t], weights, share)) {
                        addVertexShare(*this, v, share.force, share.block);
                    }
                }
                inSystem[v] = 1;
            });
            break;
        case kConstraint:
            forEachGoalVertex(*this, record, [&](int v, const GoalVertex& goal) {
                const VertexShare share = constraintGoal(goal, materials.mass[v], weights);
                addVertexShare(*this, v, share.force, share.block);
            });
            break;
        default:
            break;
        }
    }
}
