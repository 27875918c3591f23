#include "solver/ClothSolver.h"

#include <cmath>

ClothSolver::ClothSolver() = default;

ClothSolver::~ClothSolver() {
    releaseArrays();
}

void ClothSolver::setTimeStep(double h) {
    // The step divides by h: a step that is not a positive number keeps the one in force.
    if (!(h > 0.0) || !std::isfinite(h)) {
        return;
    }
    timeStep = h;
    dampingCoefficient = (2.0 / 3.0) * h;
    stiffnessCoefficient = (4.0 / 9.0) * h * h;
}
