#pragma once

#include <gtest/gtest.h>

#include "solver/ClothSolver.h"
#include "solver/MaterialInput.h"
#include "solver/MeshGeometry.h"
#include "tests/solver/FallingCloth.h"

inline constexpr double kFrame = 1.0 / 24.0;

// A solver over `mesh` with one material, stepped whole through Advance at one step per frame of 24 frames
// per second: collision off unless asked for, gravity along -y.
struct SteppedCloth {
    explicit SteppedCloth(const MeshGeometry& mesh, double gravity = -9.8, bool collisions = false) {
        material.density = 0.2;
        material.stretch = 50.0;
        material.shear = 5.0;
        material.bend = 1e-4;
        material.gravity[1] = gravity;
        EXPECT_TRUE(prepareCloth(solver, mesh, material,
                                 {.timeStep = kFrame, .cgTolerance = 1e-12, .collisions = collisions}));
    }

    // Takes `material` again after a change.
    void updateMaterial() { EXPECT_TRUE(solver.setMaterials({material})); }
    int step() { return solver.Advance(stats); }
    void run(int steps) {
        for (int k = 0; k < steps; ++k) {
            ASSERT_EQ(step(), 1) << "step " << k;
        }
    }

    ClothSolver solver;
    MaterialInput material;
    StepStats stats;
};
