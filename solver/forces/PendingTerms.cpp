// Stages of the step whose inputs (collision contacts) the solver does not take yet. Each keeps its place
// in the step and does nothing until they exist.
#include "solver/ClothSolver.h"

void ClothSolver::UpdateContactState() {}
void ClothSolver::CalcSolidContact() {}
