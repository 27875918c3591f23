#pragma once

// The solver-wide settings block, copied whole by ClothSolver::setParameters. The owner sets it before
// the first step; the values the owner is expected to supply start at harmless values.
struct SolverParameters {
    int maxCGIteration = 1000;
    double cgTolerance = 1e-6;
    bool selfCollision = true;
    bool solidCollision = true;
    bool sharpFeature = false;
    bool selfRecovery = false;
    bool selfContinuous = true;
    double proximityForce = 0.0;
    double sharpFeatureForce = 0.0;
    double gravity[3] = {0.0, 0.0, 0.0};
    // Scales only the stiffness parts of spring and bend Jacobians.
    double consistentDampingFactor = 1.0;
    double lengthScale = 1.0;
};
