// The collider inputs of the solver and the contact state.
#include "solver/ClothSolver.h"

#include <algorithm>

#include "solver/ParallelLoops.h"

// Contacts found against the previous colliders mean nothing for the new set, so both the flags
// and the handler's contacts are dropped.
void ClothSolver::setColliders(const std::vector<ColliderInput>& list) {
    colliders.build(list);
    handler.setColliders(colliders);
    std::fill(contactState.begin(), contactState.end(), std::uint8_t{0});
    handler.resetContacts();
}

// With interpolation on, the list gives the end positions that blendInputs moves towards;
// otherwise it applies at once.
bool ClothSolver::updateColliders(const std::vector<ColliderInput>& list) {
    return interpolateInputs ? colliders.setEndPositions(list) : colliders.update(list);
}

void ClothSolver::clearColliders() {
    colliders.clear();
    std::fill(contactState.begin(), contactState.end(), std::uint8_t{0});
    handler.resetContacts();
}

// A vertex with contacts but a nonzero constraintFlag keeps its earlier state. Each iteration
// writes only its own vertex's entries, so the loop can run in parallel.
void ClothSolver::UpdateContactState() {
#pragma omp parallel for schedule(dynamic, 10) if (vertexCount >= kMinParallelCount)
    for (int v = 0; v < vertexCount; ++v) {
        if (handler.vertexContacts[v].count() == 0) {
            contactState[v] = 0;
            handler.vertexPriorityMax[v] = 0.0;
        } else if (constraintFlag[v] == 0) {
            contactState[v] = 1;
        }
    }
}
