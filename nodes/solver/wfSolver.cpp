// The solver shape's creation and the lookup of a cloth's part of the merged mesh.
#include "nodes/solver/wfSolver.h"

#include <utility>

const MTypeId wfSolver::id(0xF0026);

void* wfSolver::creator() {
    return new wfSolver();
}

const SolverClothEntry* wfSolver::entryOf(const MObject& clothNode) const {
    for (const SolverClothEntry& entry : clothEntries) {
        if (entry.clothNode == clothNode) {
            return &entry;
        }
    }
    return nullptr;
}

SolverClothEntry* wfSolver::entryOf(const MObject& clothNode) {
    return const_cast<SolverClothEntry*>(std::as_const(*this).entryOf(clothNode));
}
