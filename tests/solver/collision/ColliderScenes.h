#pragma once

#include <vector>

#include "solver/ClothSolver.h"
#include "solver/ColliderInput.h"

// A square sheet of `columns` x `columns` vertices over [x0, x0 + 1] x [z0, z0 + 1] at height y, stepped
// with collider contact on (self collision off), 0.01 s per step, contact stiffness 1000.
struct ColliderScene {
    ColliderScene(int columns, double y, bool sharpFeature, double x0 = 0.0, double z0 = 0.0);

    // h_v of a vertex with thickness factor 1: half the thickness unit.
    double contactDistance() const { return 0.5 * solver.detector.thickness; }
    void holdCorners();
    // Takes `material` again after a change.
    void updateMaterial();
    // Places every vertex of all three position buffers at height y, at rest.
    void layFlat(double y);
    // The lowest height of a cloth vertex.
    double lowestHeight() const;
    void setColliders(const std::vector<ColliderInput>& list);
    int step();
    const double* positions() const { return solver.getPositions(1); }
    std::vector<double> positionVector() const;

    int columns;
    MaterialInput material;
    ClothSolver solver;
};

// The depth of x inside a convex collider: how far inside its deepest face plane it lies (negative
// outside).
double depthInsideConvex(const ColliderInput& collider, const double* x);
// The number of cloth and collider triangle pairs that intersect, by exact predicates.
int clothColliderCrossings(const ClothSolver& solver, const ColliderInput& collider);
