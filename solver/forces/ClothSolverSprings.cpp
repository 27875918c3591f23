// Springs between two vertices or a vertex and a fixed anchor, and springs from a vertex to a point bound
// to a triangle. Their vertices need not be mesh neighbours, so their pair blocks go through addBlock and
// both terms run on the calling thread.
#include "solver/ClothSolver.h"
#include "solver/InputRecordChecks.h"
#include "solver/forces/ElementAssembly.h"
#include "solver/forces/Springs.h"

namespace {

// The spring blocks' weights: the stiffness part scaled by the consistent damping factor, and the
// damping part with the step itself.
JacobianWeights springWeights(const ClothSolver& solver) {
    return {solver.stiffnessCoefficient * solver.parameters.consistentDampingFactor, solver.timeStep};
}

} // namespace

void ClothSolver::CalcSpring() {
    const double* x = positionBuffers[currentBuffer].data();
    const JacobianWeights weights = springWeights(*this);
    for (const SpringInput& record : springs.current) {
        const int ends[2] = {record.vertex1, record.vertex2};
        if (!record.active || (ends[0] < 0 && ends[1] < 0) || vertexOutsideMesh(record, vertexCount)) {
            continue;
        }
        // An anchor counts as held: a spring between two held points moves nothing.
        const auto held = [this](int end) { return end < 0 || constraintFlag[end] == 1; };
        if (held(ends[0]) && held(ends[1])) {
            continue;
        }
        const auto point = [&](int end) {
            return end < 0 ? Vector3{record.anchor[0], record.anchor[1], record.anchor[2]}
                           : Vector3::at(x, end);
        };
        const SpringMaterial material{record.stretchStiffness, record.compressionStiffness, record.damping,
                                      record.restLength};
        ElementShare<2> share;
        const SpringEffect effect = springShare(point(ends[0]), point(ends[1]), material, weights, share);
        if (effect == SpringEffect::kNone) {
            continue;
        }
        for (int end = 0; end < 2; ++end) {
            if (ends[end] < 0) {
                continue;
            }
            if (effect == SpringEffect::kFull) {
                addVertexShare(*this, ends[end], share.force[end], share.diagonal[end]);
            } else {
                inSystem[ends[end]] = 1;
            }
        }
        if (effect == SpringEffect::kFull && ends[0] >= 0 && ends[1] >= 0) {
            addBlock(ends[0], ends[1], share.pairs[0]);
        }
    }
}

void ClothSolver::CalcAttachSpring() {
    const double* x = positionBuffers[currentBuffer].data();
    const JacobianWeights weights = springWeights(*this);
    for (const AttachSpringInput& record : attachSprings.current) {
        if (!record.active || record.stiffness == 0.0 || vertexOutsideMesh(record, vertexCount)) {
            continue;
        }
        const int vertices[4] = {record.vertex, record.triangle[0], record.triangle[1], record.triangle[2]};
        const Vector3 corners[4] = {Vector3::at(x, vertices[0]), Vector3::at(x, vertices[1]),
                                    Vector3::at(x, vertices[2]), Vector3::at(x, vertices[3])};
        const AttachSpringMaterial material{record.stiffness, record.damping, record.restLength};
        addPairTermShare(*this, vertices,
                         attachSpringShare(corners, record.baryB, record.baryC, material, weights));
    }
}
