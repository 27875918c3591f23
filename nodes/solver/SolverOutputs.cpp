// Hands an evaluation's results out: the combined mesh of all cloths, each cloth's states of the frame and
// each cloth's strain values.
#include "nodes/solver/wfSolver.h"

#include "nodes/cloth/OutputMeshLayout.h"
#include "nodes/solver/ClothWalk.h"

#include <maya/MArrayDataHandle.h>
#include <maya/MDataBlock.h>
#include <maya/MFnDoubleArrayData.h>

#include <algorithm>
#include <cstddef>

namespace {

// Writes one `currentState` element: the vertex count, the number of states and their values, or 0, 0 and
// no data.
void setStateElement(MDataHandle element, int vertexCount, int stateCount, const MObject& values) {
    element.child(wfSolver::currentStateNumVertices).set(vertexCount);
    element.child(wfSolver::currentStateNumSubframes).set(stateCount);
    element.child(wfSolver::currentStateVector).set(values);
}

// The cloth's part of every state, state after state, each in blocks of its own vertices.
MDoubleArray clothStates(const StateSequence& states, const SolverClothEntry& entry,
                         std::size_t vertexCount) {
    const auto n = static_cast<std::size_t>(entry.vertexCount);
    const auto offset = static_cast<std::size_t>(entry.vertexOffset);
    MDoubleArray values(static_cast<unsigned>(states.size() * 12 * n), 0.0);
    double* out = &values[0];
    for (const StateVector& state : states) {
        for (std::size_t block = 0; block < 4; ++block) {
            const auto from = state.begin() + static_cast<std::ptrdiff_t>((block * vertexCount + offset) * 3);
            out = std::copy(from, from + static_cast<std::ptrdiff_t>(3 * n), out);
        }
    }
    return values;
}

} // namespace

MStatus wfSolver::buildOutputMesh(MObject& meshData, const MDGContext& context) {
    const MObject node = thisMObject();
    MFnMesh mesh;
    return createLayoutMesh(meshRecord,
                            outputMeshLayout(meshRecord, MPlug(node, panelMeshOutputMode).asInt(context),
                                             MPlug(node, showInternalMesh).asBool(context)),
                            name(), meshData, mesh);
}

MStatus wfSolver::writeCurrentState(MDataBlock& block) {
    const MPlug states(thisMObject(), currentState);
    const MPlug clothArray(thisMObject(), inputCloth);
    const std::size_t vertexCount = meshRecord.points.length();
    for (unsigned i = 0; i < states.numConnectedElements(); ++i) {
        const unsigned index = states.connectionByPhysicalIndex(i).logicalIndex();
        const MObject cloth = sourceNodeOf(clothArray.elementByLogicalIndex(index));
        const SolverClothEntry* entry = cloth.isNull() ? nullptr : entryOf(cloth);
        // A cloth that gets no state must be told so: it would file the last one again for this frame.
        const bool delivered =
            entry != nullptr && entry->updated && namedPlug(cloth, "active").asBool(block.context());
        const MDataHandle element = block.outputValue(states.elementByLogicalIndex(index));
        if (delivered) {
            MFnDoubleArrayData data;
            setStateElement(element, entry->vertexCount, static_cast<int>(subframeStates.size()),
                            data.create(clothStates(subframeStates, *entry, vertexCount)));
        } else {
            setStateElement(element, 0, 0, MObject::kNullObj);
        }
    }
    block.outputArrayValue(currentState).setAllClean();
    return block.setClean(currentState);
}

void wfSolver::writeNoStates(MDataBlock& block) {
    for (SolverClothEntry& entry : clothEntries) {
        entry.updated = false;
    }
    writeCurrentState(block);
}

MStatus wfSolver::writeStrainMaps(MDataBlock& block) {
    const double* strain = hasSolver() ? solverApi->getStrainMap() : nullptr;
    if (strain == nullptr) {
        return MS::kFailure;
    }
    MStatus status;
    forEachMergedCloth(*this, block.context(), [&](const MObject& cloth, const SolverClothEntry& entry) {
        const double* first = strain + entry.vertexOffset;
        MFnDoubleArrayData data;
        status = namedPlug(cloth, "strainMap")
                     .setValue(data.create(MDoubleArray(first, static_cast<unsigned>(entry.vertexCount))));
    });
    return status;
}
