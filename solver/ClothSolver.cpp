#include "solver/ClothSolver.h"

ClothSolver::ClothSolver() = default;

ClothSolver::~ClothSolver() { releaseArrays(); }

void ClothSolver::setTimeStep(double h) {
    timeStep = h;
    dampingCoefficient = (2.0 / 3.0) * h;
    stiffnessCoefficient = (4.0 / 9.0) * h * h;
}
