// Decides whether the solver must be built again and builds it from the merged mesh of the active cloths.
//
// Stages of a build, in order:
//   new facade           build                    SolverBuild.cpp
//   merge the cloths     mergeActiveCloths        SolverBuild.cpp
//   set-up, time step    build                    SolverBuild.cpp
//   plasticity files     loadHysteresisFiles      SolverBuild.cpp (reading: PlasticityFile.cpp)
//   initial state, maps  readAttributeMaps        AttributeMapGathering.cpp
#include "nodes/solver/wfSolver.h"

#include "geometry/wfMeshData.h"
#include "nodes/solver/ClothWalk.h"
#include "nodes/solver/PlasticityFile.h"
#include "solver/MeshGeometry.h"

#include <maya/MDataBlock.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnPluginData.h>
#include <maya/MGlobal.h>

#include <algorithm>
#include <vector>

namespace {

// The garment record carried by the cloth's "inputGeometry" source, or null.
const MeshGeometry* clothGeometry(const MObject& cloth, const MDGContext& context) {
    MPlugArray sources;
    const MPlug input = namedPlug(cloth, "inputGeometry");
    if (input.isNull() || !input.connectedTo(sources, true, false) || sources.length() == 0) {
        return nullptr;
    }
    MObject value;
    if (!sources[0].getValue(value, context) || value.isNull()) {
        return nullptr;
    }
    MStatus status;
    MFnPluginData dataFn(value, &status);
    const MPxData* data = status ? dataFn.data() : nullptr;
    // Told apart by type id: the data may come from another copy of this code, loaded separately.
    if (data == nullptr || data->typeId() != wfMeshData::id) {
        return nullptr;
    }
    return static_cast<const wfMeshData*>(data)->geometry;
}

SolverClothEntry entryFollowing(const std::vector<SolverClothEntry>& entries, const MeshGeometry& geometry,
                                const MObject& cloth) {
    SolverClothEntry entry;
    if (!entries.empty()) {
        const SolverClothEntry& last = entries.back();
        entry.vertexOffset = last.vertexOffset + last.vertexCount;
        entry.triangleOffset = last.triangleOffset + last.triangleCount;
        entry.facePairOffset = last.facePairOffset + last.facePairCount;
    }
    entry.mode = geometry.triangleModes.empty() ? 0 : geometry.triangleModes[0];
    entry.vertexCount = static_cast<int>(geometry.positions.size() / 3);
    entry.triangleCount = static_cast<int>(geometry.triangles.size() / 3);
    entry.facePairCount = static_cast<int>(geometry.facePairRestAngles.size());
    entry.patternCount = geometry.patternCount;
    entry.clothNode = cloth;
    return entry;
}

void reportCreationFailure() {
    MGlobal::displayError("Weftrix : solver creation failed\n");
}

} // namespace

SolverBuild wfSolver::createSolver(MDataBlock& block) {
    return buildNeeded(block) ? build(block) : SolverBuild::kNotNeeded;
}

bool wfSolver::buildNeeded(MDataBlock& block) {
    const MPlug clothArray(thisMObject(), inputCloth);
    const int connectedCount = static_cast<int>(clothArray.numConnectedElements());
    // Every dirty element is read, so that each comes back clean whatever the others say.
    bool clothChanged = false;
    for (int i = 0; i < connectedCount; ++i) {
        const MPlug element = clothArray.connectionByPhysicalIndex(static_cast<unsigned>(i));
        bool loadedNewGeometry = false;
        if (!block.isClean(element) && element.getValue(loadedNewGeometry, block.context()) &&
            loadedNewGeometry) {
            clothChanged = true;
        }
    }
    if (solverApi == nullptr) {
        return true;
    }
    if (block.inputValue(forceUpdate).asBool()) {
        block.outputValue(forceUpdate).setBool(false);
        return connectedCount != 0;
    }
    if (clothChanged) {
        return true;
    }
    // The count is recorded only here, so the first build is followed by one more: the cloths' own first
    // evaluation may still change what they hand over.
    if (connectedCount == clothCountAtBuild) {
        return false;
    }
    clothCountAtBuild = connectedCount;
    return true;
}

SolverBuild wfSolver::build(MDataBlock& block) {
    const MDGContext context = block.context();
    solverApi.reset();
    clothEntries.clear();
    justBuilt = true;
    auto created = std::make_unique<wfSolverAPI>();
    if (!created->isValid()) {
        reportCreationFailure();
        return SolverBuild::kFailed;
    }

    MeshGeometry merged;
    forEachActiveCloth(*this, context, [&](const ActiveCloth& cloth) {
        const MeshGeometry* geometry = clothGeometry(cloth.node, context);
        if (geometry == nullptr) {
            return;
        }
        const SolverClothEntry entry = entryFollowing(clothEntries, *geometry, cloth.node);
        merged.append(*geometry, static_cast<int>(clothEntries.size()));
        clothEntries.push_back(entry);
    });
    if (merged.positions.empty()) {
        clothEntries.clear();
        return SolverBuild::kNothingToSimulate;
    }
    if (!created->setupMesh(merged) || !meshRecord.loadFromMeshGeometry(&merged)) {
        clothEntries.clear();
        reportCreationFailure();
        return SolverBuild::kFailed;
    }
    solverApi = std::move(created);
    solverApi->setInterrupt(&interrupt);
    applyTimeStep();
    initialPoints = meshRecord.points;
    loadHysteresisFiles(context);
    subframeStates.assign(1, StateVector());
    solverApi->saveState(subframeStates.front());
    readAttributeMaps(context);
    colliderSignature.clear();
    return SolverBuild::kBuilt;
}

void wfSolver::loadHysteresisFiles(const MDGContext& context) {
    forEachActiveCloth(*this, context, [&](const ActiveCloth& cloth) {
        const MPlug namePlug = namedPlug(cloth.node, "hysteresisName");
        MString fileName;
        if (namePlug.isNull() || !namePlug.getValue(fileName, context) || fileName.length() == 0) {
            return;
        }
        int bendCount = 0;
        double* restAngles = solverApi->getBendRestAngles(bendCount);
        std::vector<double> angles;
        const bool loaded = restAngles != nullptr && cloth.entry != nullptr &&
                            cloth.entry->facePairOffset + cloth.entry->facePairCount <= bendCount &&
                            readPlasticAngles(fileName.asChar(), cloth.entry->facePairCount, angles);
        if (!loaded) {
            MGlobal::displayError(MFnDependencyNode(cloth.node).name() +
                                  ": load hysteresis file failed :" + fileName);
            return;
        }
        std::copy(angles.begin(), angles.end(), restAngles + cloth.entry->facePairOffset);
    });
}
