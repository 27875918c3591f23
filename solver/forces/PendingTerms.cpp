// Stages of the step whose inputs (springs, goals, fields and collision contacts)
// the solver does not take yet. Each keeps its place in the step and does nothing until they exist.
#include "solver/ClothSolver.h"

void ClothSolver::UpdateContactState() {}
void ClothSolver::CalcAirDrag() {}
void ClothSolver::CalcPressureForce() {}
void ClothSolver::CalcSpring() {}
void ClothSolver::CalcAttachSpring() {}
void ClothSolver::CalcSelfContact() {}
void ClothSolver::CalcGoalForce() {}
void ClothSolver::CalcSolidContact() {}
