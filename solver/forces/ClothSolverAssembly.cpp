// Assembly of the implicit system (M - (2h/3) D - (4h^2/9) K) dx = b of one step of the second-order
// backward-difference scheme, linearised in the position change dx.
#include <cmath>
#include <iostream>

#include "solver/ClothSolver.h"
#include "solver/ParallelLoops.h"

// The terms accumulate into shared forces and blocks, so clearing comes first. The face normals
// must be ready before the air drag and pressure terms, which read them. Evalb reads the summed
// force and so belongs after this.
void ClothSolver::EvalA() {
    clearAssembly();
    UpdateRestShape();
    computeFaceNormals();
    CalcConstraint();
    CalcBend();
    CalcStretch();
    CalcAirDrag();
    CalcPressureForce();
    CalcSpring();
    CalcAttachSpring();
    addGravityAndExternalForce();
    if (parameters.selfCollision) {
        CalcSelfContact();
    }
    CalcSoftConstraint();
    CalcGoalForce();
    if (parameters.solidCollision) {
        CalcSolidContact();
    }
    addInertiaAndViscousDamping();
}

void ClothSolver::clearAssembly() {
#pragma omp parallel for schedule(dynamic, 100) if (vertexCount >= kMinParallelCount)
    for (int v = 0; v < vertexCount; ++v) {
        for (int k = 0; k < 3; ++k) {
            force[3 * v + k] = 0.0;
        }
        diagonalBlocks[v] = Matrix3{};
        strain[v] = 0.0;
        // Vertices leave the system here and come back only when a term marks them again.
        inSystem[v] = 0;
    }
#pragma omp parallel for schedule(dynamic, 100) if (blockEntryCount >= kMinParallelCount)
    for (int entry = 0; entry < blockEntryCount; ++entry) {
        // Only the values are zeroed; the entries themselves stay in place for the terms to add
        // to.
        blockEntries[entry].block = Matrix3{};
    }
}

// Each triangle writes only its own normal, so the loop needs no colour groups. Corners (0,0,0),
// (2,0,0), (0,3,0) give the cross product (0,0,6), hence the normal (0,0,1); swapping two corners
// flips it.
void ClothSolver::computeFaceNormals() {
    const double* x = positionBuffers[currentBuffer].data();
#pragma omp parallel for schedule(dynamic, 100) if (triangleCount >= kMinParallelCount)
    for (int t = 0; t < triangleCount; ++t) {
        const double* x1 = x + 3 * triangles[3 * t];
        const double* x2 = x + 3 * triangles[3 * t + 1];
        const double* x3 = x + 3 * triangles[3 * t + 2];
        const double a[3] = {x2[0] - x1[0], x2[1] - x1[1], x2[2] - x1[2]};
        const double b[3] = {x3[0] - x1[0], x3[1] - x1[1], x3[2] - x1[2]};
        double* n = &faceNormals[3 * t];
        n[0] = a[1] * b[2] - a[2] * b[1];
        n[1] = a[2] * b[0] - a[0] * b[2];
        n[2] = a[0] * b[1] - a[1] * b[0];
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A triangle collapsed to a line or point keeps a zero normal instead of dividing by zero,
        // so pressure and drag put no force on it.
        if (length > 0.0) {
            n[0] /= length;
            n[1] /= length;
            n[2] /= length;
        }
    }
}

void ClothSolver::addGravityAndExternalForce() {
    const std::vector<double>& gravity = materials.gravity;
    const std::vector<double>& mass = materials.mass;
#pragma omp parallel for schedule(dynamic, 100) if (vertexCount >= kMinParallelCount)
    for (int v = 0; v < vertexCount; ++v) {
        const double lengthScale = lengthScaleMap[v];
        for (int k = 0; k < 3; ++k) {
            // The external force is a force, not an acceleration, so mass does not multiply it.
            // Mass 0.5, gravity -10, external force 4 and length scale 2 add -5 + 2 = -3.
            force[3 * v + k] += mass[v] * gravity[3 * v + k] + externalForce.current[3 * v + k] / lengthScale;
        }
    }
}

void ClothSolver::addInertiaAndViscousDamping() {
    const std::vector<double>& mass = materials.mass;
    const std::vector<double>& viscousDamp = materials.viscousDamp;
#pragma omp parallel for schedule(dynamic, 100) if (vertexCount >= kMinParallelCount)
    for (int v = 0; v < vertexCount; ++v) {
        // Massless and fully held vertices get no inertia and no mark from this pass.
        if (mass[v] == 0.0 || constraintFlag[v] == 1) {
            continue;
        }
        const double diagonal = mass[v] + dampingCoefficient * viscousDamp[v];
        for (int k = 0; k < 3; ++k) {
            diagonalBlocks[v](k, k) += diagonal;
        }
        inSystem[v] = 1;
    }
}

// Adds to fullRhs rather than setting it, so whatever the vector holds on entry stays in the
// result.
void ClothSolver::Evalb() {
    const double* x = positionBuffers[currentBuffer].data();
    const double* xPrevious = positionBuffers[previousBuffer].data();
    const double* v = velocityBuffers[currentBuffer].data();
    const double* vPrevious = velocityBuffers[previousBuffer].data();
    const std::vector<double>& mass = materials.mass;
    const std::vector<double>& viscousDamp = materials.viscousDamp;
    // The scheme's coefficients as the doubles that stored simulations were made with.
    const double third = 0.3333333333333333;
    // Eliminating v(n+1) from the scheme gives dx = (x - x')/3 + (8h/9) v - (2h/9) v' + (4h^2/9)
    // a, primes marking the previous step. Steady motion checks it: with v = 3 and h = 0.1, 0.1 +
    // 0.2667 - 0.0667 = 0.3 = h v.
    const double velocityFactor = 0.8888888888888888 * timeStep;
    const double previousVelocityFactor = -(timeStep * 0.2222222222222222);
    const bool addContactCorrection = parameters.solidCollision;

#pragma omp parallel for schedule(dynamic, 100) if (vertexCount >= kMinParallelCount)
    for (int vertex = 0; vertex < vertexCount; ++vertex) {
        const double m = mass[vertex];
        const bool hasNeighbours = !neighbourLists[vertex].neighbours.empty();
        if (m == 0.0) {
            if (hasNeighbours) {
                std::cerr << "zero mass!\n";
            }
            continue;
        }
        // A vertex with mass but no neighbours is only reported; its right-hand side is still
        // built below.
        if (!hasNeighbours) {
            std::cerr << "no zero mass!\n";
        }
        double* b = &fullRhs[3 * vertex];
        for (int k = 0; k < 3; ++k) {
            const int i = 3 * vertex + k;
            b[k] += m * (third * x[i] - third * xPrevious[i] + velocityFactor * v[i] +
                         previousVelocityFactor * vPrevious[i]) +
                    stiffnessCoefficient * force[i];
        }
        if (addContactCorrection && contactState[vertex] == 1) {
            for (int k = 0; k < 3; ++k) {
                // The correction goes in as stored, without the stiffness factor that scales the
                // forces.
                b[k] += contactCorrection[3 * vertex + k];
            }
        }
        // With the inertia block's (2h/3) c this is the viscous force -c v(n+1), v(n+1) = (1.5 dx - 0.5
        // dx')/h.
        for (int k = 0; k < 3; ++k) {
            // Scaled by 4h^2/9, the dx' part of that force is (2h/9) c dx', which is a third of
            // (2h/3) c dx'. fullSolution must therefore still hold the previous step's position
            // change when this runs.
            b[k] += (dampingCoefficient * viscousDamp[vertex] * fullSolution[3 * vertex + k]) / 3.0;
        }
    }
}
