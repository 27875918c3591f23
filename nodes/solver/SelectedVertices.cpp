// Gathers the vertices the user selected on the meshes the cloths drive, in merged numbers: the part of
// the garment a partial resimulation simulates again.
#include "nodes/solver/wfSolver.h"

#include "nodes/cloth/wfCloth.h"
#include "nodes/solver/ClothWalk.h"

#include <maya/MFnDependencyNode.h>

int wfSolver::collectSelectedVertices(MIntArray& vertices) const {
    forEachMergedCloth(*this, MDGContext::fsNormal, [&](const MObject& cloth, const SolverClothEntry& entry) {
        const MFnDependencyNode node(cloth);
        // Any node may drive an inputCloth element; only a cloth node can be asked for its selection.
        if (node.typeId() != wfCloth::id) {
            return;
        }
        static_cast<const wfCloth*>(node.userNode())->getSelectedClothVertices(vertices, entry.vertexOffset);
    });
    return static_cast<int>(vertices.length());
}
