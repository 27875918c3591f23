// Hard constraints prescribe a vertex's next position in its constrained directions; soft ones pull it
// there with a stiff damped spring.
#include <algorithm>
#include <cmath>

#include "solver/ClothSolver.h"
#include "solver/ParallelLoops.h"

namespace {

// p = x + (I - S)(t - x): the target projected along the directions the filter S leaves free.
void projectedTarget(const double* x, const double* target, const Matrix3& filter, double* p) {
    const double d[3] = {target[0] - x[0], target[1] - x[1], target[2] - x[2]};
    for (int i = 0; i < 3; ++i) {
        p[i] = x[i] + d[i] - (filter(i, 0) * d[0] + filter(i, 1) * d[1] + filter(i, 2) * d[2]);
    }
}

} // namespace

int ClothSolver::placeConstrainedVertex(int v, const double* target, const Matrix3& filter) {
    if (v < 0 || v >= vertexCount) {
        return 0;
    }
    filterMatrices[v] = filter;
    double p[3];
    projectedTarget(&positionBuffers[currentBuffer][3 * v], target, filter, p);
    std::copy_n(p, 3, &positionBuffers[nextBuffer][3 * v]);
    std::copy_n(p, 3, &constrainedPositions[3 * v]);
    return 1;
}

int ClothSolver::setHardConstraint(int v, const double* target, const Matrix3& filter, int kind) {
    if (!placeConstrainedVertex(v, target, filter)) {
        return 0;
    }
    constraintFlag[v] = static_cast<std::int8_t>(kind + 1);
    return 1;
}

int ClothSolver::setSoftConstraint(int v, const double* target, const Matrix3& filter, double stiffness,
                                   double damping) {
    if (!placeConstrainedVertex(v, target, filter)) {
        return 0;
    }
    constraintFlag[v] = -1;
    softStiffness[v] = stiffness;
    softDamping[v] = damping;
    return 1;
}

void ClothSolver::CalcConstraint() {
    std::fill(constraintFlag.begin(), constraintFlag.end(), std::int8_t{0});
    for (const ConstraintInput& record : constraints.current) {
        const int entries = static_cast<int>(record.vertexIndices.size());
        if (!record.active || record.targets.size() != 3 * record.vertexIndices.size()) {
            continue;
        }
        // Each vertex appears once in a record, so the entries write disjoint vertices.
#pragma omp parallel for schedule(dynamic, 100) if (entries >= kMinParallelCount)
        for (int k = 0; k < entries; ++k) {
            const int v = record.vertexIndices[k];
            const double* target = &record.targets[3 * k];
            if (record.soft) {
                setSoftConstraint(v, target, record.filter, record.stiffness, record.damping);
            } else {
                setHardConstraint(v, target, record.filter, record.kind);
            }
        }
    }
}

void ClothSolver::CalcSoftConstraint() {
    const double* x = positionBuffers[currentBuffer].data();
    const std::vector<double>& mass = materials.mass;
#pragma omp parallel for schedule(dynamic, 100) if (vertexCount >= kMinParallelCount)
    for (int v = 0; v < vertexCount; ++v) {
        if (constraintFlag[v] != -1) {
            continue;
        }
        // A weight of 1 gives a spring of 1e8 times the mass. A weight of 1.001 or more, or a negative one,
        // would give an infinite or a repelling spring: the vertex gets none.
        const double weight = softStiffness[v] * softConstraintMap[v];
        const double headroom = 1.001 - weight;
        if (headroom <= 0.0) {
            continue;
        }
        const double m = mass[v];
        const double k = 1e5 * m * weight / headroom;
        if (k < 0.0) {
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            force[3 * v + i] += k * (constrainedPositions[3 * v + i] - x[3 * v + i]);
        }
        const double diagonal = stiffnessCoefficient * k + softDamping[v] * 0.5 * std::sqrt(m * k) * timeStep;
        for (int i = 0; i < 3; ++i) {
            diagonalBlocks[v](i, i) += diagonal;
        }
        inSystem[v] = 1;
    }
}
