// Walks the cloths connected to a solver node.
#include "nodes/solver/ClothWalk.h"

#include "nodes/solver/wfSolver.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MPlugArray.h>

// Asks for incoming connections only; a plug can have a single source, so the first entry is the
// whole answer.
MObject sourceNodeOf(const MPlug& destination) {
    MPlugArray sources;
    MStatus status;
    if (!destination.connectedTo(sources, true, false, &status) || !status || sources.length() == 0) {
        return MObject();
    }
    return sources[0].node();
}

// Turns a failed lookup into a null plug, so callers test isNull() instead of carrying a status.
MPlug namedPlug(const MObject& node, const char* name) {
    MStatus status;
    const MPlug plug = MFnDependencyNode(node).findPlug(name, true, &status);
    return status ? plug : MPlug();
}

void forEachActiveCloth(const wfSolver& solver, const MDGContext& context,
                        const std::function<void(const ActiveCloth&)>& visit) {
    const MPlug clothArray(solver.thisMObject(), wfSolver::inputCloth);
    // The count is read again after each visit: a visit may run scene code.
    for (unsigned i = 0; i < clothArray.numConnectedElements(); ++i) {
        MStatus status;
        const MPlug element = clothArray.connectionByPhysicalIndex(i, &status);
        if (!status) {
            continue;
        }
        const MObject cloth = sourceNodeOf(element);
        if (cloth.isNull()) {
            continue;
        }
        const MPlug activePlug = namedPlug(cloth, "active");
        bool active = false;
        // An "active" that is missing or cannot be read counts as off, so the cloth is skipped.
        if (activePlug.isNull() || !activePlug.getValue(active, context) || !active) {
            continue;
        }
        // Physical and logical indices differ once the array has gaps: with elements 0 and 3
        // connected, the second visit has i = 1 but passes 3.
        visit(ActiveCloth{cloth, solver.entryOf(cloth), element.logicalIndex()});
    }
}

// The entry is passed by reference, not copied, because callers such as readClothMaterials
// subtract clothEntries.data() from its address to find its row.
void forEachMergedCloth(
    const wfSolver& solver, const MDGContext& context,
    const std::function<void(const MObject& cloth, const SolverClothEntry& entry)>& visit) {
    forEachActiveCloth(solver, context, [&](const ActiveCloth& cloth) {
        if (cloth.entry != nullptr) {
            visit(cloth.node, *cloth.entry);
        }
    });
}
