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

struct ClothOptions {
    double timeStep = 0.01;
    double cgTolerance = 1e-6;
    bool collisions = false;
};

// Sets `solver` up over `mesh` with one material and the options. Returns false when the mesh or the
// material is refused.
inline bool prepareCloth(ClothSolver& solver, const MeshGeometry& mesh, const MaterialInput& material,
                         const ClothOptions& options = {}) {
    if (!solver.setupMesh(mesh)) {
        return false;
    }
    SolverParameters settings;
    settings.selfCollision = settings.solidCollision = options.collisions;
    settings.cgTolerance = options.cgTolerance;
    solver.setParameters(settings);
    solver.setTimeStep(options.timeStep);
    return solver.setMaterials({material});
}

// Collisions off, a time step of 0.01 s.
inline bool prepareFallingCloth(ClothSolver& solver, const MeshGeometry& mesh,
                                const MaterialInput& material = fallingMaterial(),
                                double cgTolerance = 1e-6) {
    return prepareCloth(solver, mesh, material, {.cgTolerance = cgTolerance});
}
