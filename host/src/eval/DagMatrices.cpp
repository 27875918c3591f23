/*
 * Works out a DAG node's world matrix and the inverse matrices from its local and parent matrices.
 * computeDagMatrices pulls both inputs through the evaluator, which may evaluate the DAG parent
 * first, and then writes all four results into the given block, whichever of them was asked for.
 */
#include "eval/DagMatrices.h"

#include "eval/Evaluator.h"
#include "graph/BaseAttributes.h"
#include "graph/Node.h"
#include "graph/PlugPaths.h"

namespace wfhost {

namespace {

MMatrix readMatrix(Evaluator& evaluator, Node& node, const PlugPath& path, const Block& block) {
    const Slot* slot = evaluator.pull(node, path, block);
    return slot != nullptr ? slot->value.matrixOrIdentity() : MMatrix::identity;
}

void writeMatrix(Node& node, const PlugPath& path, const Block& block, const MMatrix& value) {
    if (Slot* slot = findSlot(*block.slots, node.nodeClass(), path, true)) {
        slot->value.setMatrix(value);
    }
}

} // namespace

MStatus computeDagMatrices(Evaluator& evaluator, Node& node, const PlugPath& path, const Block& block) {
    const BaseAttributes& base = BaseAttributes::get();
    if (path.attribute == base.parentMatrix.get()) {
        return MS::kSuccess; // a node at the top of the DAG: the identity it holds
    }
    // Only instance 0 exists in this host.
    const PlugPath parentPlug = elementPath(attributePath(*base.parentMatrix), 0);
    const MMatrix parent = readMatrix(evaluator, node, parentPlug, block);
    const MMatrix local = readMatrix(evaluator, node, attributePath(*base.matrix), block);
    // Points are row vectors, so the local matrix applies first. A local translation of (1, 0, 0)
    // under a parent scale of 2 gives a world translation of (2, 0, 0).
    const MMatrix world = local * parent;
    writeMatrix(node, attributePath(*base.inverseMatrix), block, local.inverse());
    writeMatrix(node, elementPath(attributePath(*base.worldMatrix), 0), block, world);
    writeMatrix(node, elementPath(attributePath(*base.worldInverseMatrix), 0), block, world.inverse());
    writeMatrix(node, elementPath(attributePath(*base.parentInverseMatrix), 0), block, parent.inverse());
    // The four results were written together, so they are marked clean together, and reading
    // another of them need not repeat the work.
    for (const Attribute* attribute : {base.inverseMatrix.get(), base.worldMatrix.get(),
                                       base.worldInverseMatrix.get(), base.parentInverseMatrix.get()}) {
        markClean(*block.slots, node.nodeClass(), attributePath(*attribute));
    }
    return MS::kSuccess;
}

} // namespace wfhost
