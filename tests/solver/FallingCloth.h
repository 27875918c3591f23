#pragma once

#include "solver/ClothSolver.h"
#include "solver/MaterialInput.h"

// A light elastic material under gravity along -y.
inline MaterialInput fallingMaterial() {
    MaterialInput material;
    material.density = 1.0;
    material.stretch = 10.0;
    material.gravity[1] = -9.8;
    return material;
}

// Sets `solver` up over `mesh` with one material, collisions off and a time step of 0.01 s. Returns false
// when the mesh or the material is refused.
inline bool prepareFallingCloth(ClothSolver& solver, const MeshGeometry& mesh,
                                const MaterialInput& material = fallingMaterial(),
                                double cgTolerance = 1e-6) {
    if (!solver.setupMesh(mesh)) {
        return false;
    }
    SolverParameters settings;
    settings.selfCollision = settings.solidCollision = false;
    settings.cgTolerance = cgTolerance;
    solver.setParameters(settings);
    solver.setTimeStep(0.01);
    return solver.setMaterials({material});
}
