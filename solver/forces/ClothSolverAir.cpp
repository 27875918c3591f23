// The cloth as a surface in moving air, seen from a moving frame: the frame's inertial force, the drag
// against each corner's motion along its triangles' normals, the wind of the velocity field, and the
// pressure that pushes every triangle along its normal.
#include <algorithm>

#include "solver/ClothSolver.h"
#include "solver/ParallelLoops.h"
#include "solver/forces/AirDrag.h"
#include "solver/forces/ElementAssembly.h"

namespace {

// What the term leaves when the frame stands still and no triangle feels the air: no force, no block, only
// the in-system marks, on every vertex that is not fully held and on every corner of a triangle that is not
// fully held. Each vertex marks itself, so the pass needs no colour groups.
void markAsStillAir(ClothSolver& solver) {
    const int vertexCount = solver.vertexCount;
#pragma omp parallel for schedule(dynamic, 100) if (vertexCount >= kMinParallelCount)
    for (int v = 0; v < vertexCount; ++v) {
        const bool free = solver.constraintFlag[v] != 1;
        const auto& triangles = solver.vertexTriangles[v];
        if (free || std::any_of(triangles.begin(), triangles.end(),
                                [&](int t) { return !allCornersHeld(solver, &solver.triangles[3 * t]); })) {
            solver.inSystem[v] = 1;
        }
    }
}

} // namespace

void ClothSolver::CalcAirDrag() {
    const bool frameStill =
        referenceAcceleration[0] == 0.0 && referenceAcceleration[1] == 0.0 && referenceAcceleration[2] == 0.0;
    const std::vector<double>& drag = materials.airDrag;
    // Drag and wind both scale with the drag factor: without it a triangle's share is zero.
    if (frameStill && std::all_of(drag.begin(), drag.end(), [](double value) { return value == 0.0; })) {
        markAsStillAir(*this);
        return;
    }
    const std::vector<double>& mass = materials.mass;
#pragma omp parallel for schedule(dynamic, 100) if (vertexCount >= kMinParallelCount)
    for (int v = 0; v < vertexCount; ++v) {
        if (constraintFlag[v] == 1) {
            continue;
        }
        const Vector3 inertial{-mass[v] * referenceAcceleration[0], -mass[v] * referenceAcceleration[1],
                               -mass[v] * referenceAcceleration[2]};
        addVertexForce(*this, v, inertial);
    }

    const double* velocities = velocityBuffers[currentBuffer].data();
    const double* field = velocityField.current.data();
    forEachElementByGroups(triangleGroups, [&](int t) {
        const int* corners = &triangles[3 * t];
        if (allCornersHeld(*this, corners)) {
            return;
        }
        Vector3 cornerVelocities[3];
        Vector3 winds[3];
        for (int m = 0; m < 3; ++m) {
            cornerVelocities[m] = Vector3::at(velocities, corners[m]);
            // Like gravity, the wind is measured in the length unit of the vertex's cloth.
            const Vector3 wind = Vector3::at(field, corners[m]);
            const double scale = lengthScaleMap[corners[m]];
            winds[m] = {wind.x / scale, wind.y / scale, wind.z / scale};
        }
        const AirShare share = airShare(Vector3::at(faceNormals.data(), t), restArea[t], materials.airDrag[t],
                                        fieldMap[t], cornerVelocities, winds, dampingCoefficient);
        for (int m = 0; m < 3; ++m) {
            addVertexShare(*this, corners[m], share.force[m], share.block);
        }
    });
}

void ClothSolver::CalcPressureForce() {
    forEachElementByGroups(triangleGroups, [&](int t) {
        const int* corners = &triangles[3 * t];
        if (allCornersHeld(*this, corners)) {
            return;
        }
        const Vector3 push = (restArea[t] * materials.pressure[t] / 3.0) * Vector3::at(faceNormals.data(), t);
        for (int m = 0; m < 3; ++m) {
            addVertexForce(*this, corners[m], push);
        }
    });
}
