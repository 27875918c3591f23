// The cloth's evaluation: which output is asked for, and the output mesh road.
//
// Stages of an outputMesh evaluation (computeOutputMesh):
//   load the input geometry when needed       loadInputGeometry        wfClothEvaluation.cpp
//   inactive: name the cache, replay a frame  resolveCacheNaming       wfClothNaming.cpp
//   active: read the solver node's states     readCurrentState         wfClothEvaluation.cpp
//           name the cache, write or keep     storeDeliveredStates     wfClothEvaluation.cpp
//   build the mesh and deliver it             deliverMesh              wfClothEvaluation.cpp
//                                             buildOutputMesh          wfClothOutputMesh.cpp
// Reading the states makes the solver node evaluate this cloth's clothState (wfClothState.cpp) at the
// previous frame while this evaluation is on the stack; the naming after it sets the frame members again.
#include "nodes/cloth/wfCloth.h"

#include "geometry/wfMeshData.h"
#include "nodes/cloth/ClothFrames.h"
#include "nodes/cloth/ClothMaps.h"
#include "nodes/cloth/StateFiles.h"

#include <maya/MDataBlock.h>
#include <maya/MDoubleArray.h>
#include <maya/MFnDoubleArrayData.h>
#include <maya/MFnMeshData.h>
#include <maya/MFnPluginData.h>
#include <maya/MGlobal.h>

#include <span>

namespace {

const MeshGeometry* meshGeometryOf(const MObject& data) {
    if (data.isNull()) {
        return nullptr;
    }
    MStatus status;
    MFnPluginData fn(data, &status);
    MPxData* const value = status ? fn.data(&status) : nullptr;
    if (value == nullptr || value->typeId() != wfMeshData::id) {
        return nullptr;
    }
    return static_cast<const wfMeshData*>(value)->geometry;
}

std::span<const double> valuesOf(const MDoubleArray& array) {
    return {array.begin(), array.end()};
}

} // namespace

MStatus wfCloth::compute(const MPlug& plug, MDataBlock& block) {
    if (plug == outputMesh) {
        return computeOutputMesh(plug, block);
    }
    if (plug == lastMesh) {
        return computeLastMesh(block);
    }
    if (plug == clothState) {
        return computeClothState(plug, block);
    }
    if (plug == inputGeomChangeNotify) {
        return loadInputGeometry(plug, block);
    }
    for (int i = 0; i < kClothMapCount; ++i) {
        if (plug == *clothMaps()[i].flag || plug == *clothMaps()[i].range) {
            computeMapFlagAndRange(i, block);
            return MS::kSuccess;
        }
    }
    return MS::kUnknownParameter;
}

MStatus wfCloth::computeOutputMesh(const MPlug& /*plug*/, MDataBlock& block) {
    const MPlug notifyPlug(thisMObject(), inputGeomChangeNotify);
    if (!loadInputGeometry(notifyPlug, block)) {
        return MS::kFailure;
    }
    const bool reloaded = notifyPlug.asBool(block.context());
    if (!block.inputValue(active).asBool()) {
        resolveCacheNaming(block);
        const int vertexCount = static_cast<int>(meshRecord.points.length());
        StateSequence stored;
        if (cacheBaseName.length() > 0 &&
            stateFileExists(vertexCount, cacheBaseName.str(), startFrame, frameOffset) &&
            readStateFiles(vertexCount, stored, cacheBaseName.str(), startFrame, frameOffset)) {
            meshRecord.setPointsFromSequence(stored, frameFraction);
        }
        return deliverMesh(outputMesh, block);
    }
    if (readCurrentState(block)) {
        storeDeliveredStates(block, reloaded);
    }
    const MStatus status = deliverMesh(outputMesh, block);
    if (status) {
        firstEvaluation = false;
    }
    return status;
}

MStatus wfCloth::computeLastMesh(MDataBlock& block) {
    if (block.inputValue(active).asBool()) {
        return deliverMesh(lastMesh, block);
    }
    block.setClean(lastMesh);
    return MS::kSuccess;
}

MStatus wfCloth::loadInputGeometry(const MPlug& notifyPlug, MDataBlock& block) {
    const auto notify = [&](bool loaded) {
        block.outputValue(notifyPlug).setBool(loaded);
        block.setClean(notifyPlug);
    };
    if (!MPlug(thisMObject(), inputGeometry).isConnected()) {
        notify(false);
        return MS::kFailure;
    }
    const bool isActive = block.inputValue(active).asBool();
    const bool forced = block.inputValue(forceUpdate).asBool();
    // Asked before the geometry is read, which cleans it.
    const bool geometryClean = !block.context().isNormal() || block.isClean(inputGeometry);
    if (isActive == lastActive && !forced && geometryClean) {
        notify(false);
        return MS::kSuccess;
    }
    lastActive = isActive;
    const MeshGeometry* const geometry = meshGeometryOf(block.inputValue(inputGeometry).asPluginData());
    if (geometry == nullptr || geometry->positions.empty()) {
        notify(false);
        MGlobal::displayError(name() + ": null geometry input\n");
        return MS::kFailure;
    }
    const unsigned previousCount = meshRecord.points.length();
    if (!meshRecord.loadFromMeshGeometry(geometry)) {
        notify(false);
        MGlobal::displayError(name() + ": invalid geometry input\n");
        return MS::kFailure;
    }
    meshRecord.computeBoundingBox();
    // A forced reload of a mesh of the same size keeps the maps the user painted.
    if (!forced || meshRecord.points.length() != previousCount) {
        initMaps(false);
    }
    notify(true);
    return MS::kSuccess;
}

bool wfCloth::readCurrentState(MDataBlock& block) {
    // Read through the plugs, so that the host evaluates the solver node for this context first.
    const MDGContext context = block.context();
    const MObject node = thisMObject();
    const int vertexCount = MPlug(node, currentStateNumVertices).asInt(context);
    const int stateCount = MPlug(node, currentStateNumSubframes).asInt(context);
    const MFnDoubleArrayData data(MPlug(node, currentStateVector).asMObject(context));
    const MDoubleArray values = data.array();
    switch (checkDelivery(vertexCount, stateCount, valuesOf(values),
                          static_cast<int>(meshRecord.points.length()))) {
    case Delivery::kNothing:
        return false;
    case Delivery::kInvalid:
        warn(" : The input current state data are invalid");
        return false;
    case Delivery::kValid:
        break;
    }
    splitDelivery(valuesOf(values), stateCount, deliveredStates);
    return true;
}

void wfCloth::storeDeliveredStates(MDataBlock& block, bool reloaded) {
    resolveCacheNaming(block);
    const bool forced = block.inputValue(forceUpdate).asBool();
    const KeepRuleInputs keepRule{
        cacheBaseName.length() > 0 && stateFileExists(static_cast<int>(meshRecord.points.length()),
                                                      cacheBaseName.str(), startFrame, frameOffset),
        block.inputValue(partialResimulation).asBool(),
        block.inputValue(localSimulation).asBool(),
        forced,
        firstEvaluation,
        reloaded,
    };
    if (!keepsStoredFrame(keepRule)) {
        // A forced update makes the delivered state the start frame's, whatever time is evaluated.
        const int writtenOffset = forced ? 0 : frameOffset;
        for (const StateFileFailure& failure : writeStateFiles(
                 deliveredStates, cacheBaseName.str(), startFrame, writtenOffset, cacheSubframeCount)) {
            warn((" : cannot write state file " + failure.fileName).c_str());
        }
        if (forced) {
            block.outputValue(forceUpdate).setBool(false);
        }
    }
    // The points follow the delivered states also when the stored files were kept.
    meshRecord.setPointsFromSequence(deliveredStates, frameFraction);
}

MStatus wfCloth::deliverMesh(const MObject& attribute, MDataBlock& block) {
    MStatus status;
    MFnMeshData dataFn;
    MObject data = dataFn.create(&status);
    if (status) {
        status = buildOutputMesh(data, block.context());
    }
    if (!status) {
        return status;
    }
    block.outputValue(attribute).set(data);
    block.setClean(attribute);
    return MS::kSuccess;
}

void wfCloth::computeMapFlagAndRange(int map, MDataBlock& block) {
    const ClothMap& attributes = clothMaps()[static_cast<std::size_t>(map)];
    const MDoubleArray values =
        MFnDoubleArrayData(MPlug(thisMObject(), *attributes.map).asMObject(block.context())).array();
    const MapRange range = mapRange(valuesOf(values), meshRecord.points.length(),
                                    mapNeutralValues[static_cast<std::size_t>(map)]);
    block.outputValue(*attributes.flag).setBool(range.flag);
    block.outputValue(*attributes.range).set2Double(range.min, range.max);
    block.setClean(*attributes.flag);
    block.setClean(*attributes.range);
}
