// Answers the host's requests for the solver node's outputs: one evaluation brings the cloths to the
// host's time and hands them the result.
//
// Stages of an evaluation of `currentState` or `outputMesh`, in order:
//   frame numbers         readFrameNumbers                     SolverEvaluation.cpp
//   build                 createSolver                         SolverBuild.cpp
//   settings, materials   readSolverSettings                   SolverSettings.cpp
//                         readClothMaterials                   ClothMaterials.cpp
//   frame logic           advanceToFrame                       FrameLogic.cpp
//     one frame           simulateOneFrame                     FrameStepping.cpp
//   local step            stepLocally, stepLocalSimulation     LocalSimulation.cpp
//   outputs               buildOutputMesh, writeCurrentState,  SolverOutputs.cpp
//                         writeStrainMaps
//   script                postSimScript                        SolverEvaluation.cpp
// `fieldData` is answered apart, from the solver's buffers (computeFieldData, FieldData.cpp).
#include "nodes/solver/wfSolver.h"

#include <maya/MAnimControl.h>
#include <maya/MDataBlock.h>
#include <maya/MFnMeshData.h>
#include <maya/MGlobal.h>

#include <cmath>

namespace {

// Runs the user's script after a simulated frame. Running it is its job: it is the user's own text.
MStatus runPostSimScript(const MObject& node) {
    MStatus status;
    const MString script = MPlug(node, wfSolver::postSimScript).asString(MDGContext::fsNormal, &status);
    if (status && script.length() != 0) {
        MGlobal::executeCommand(script, false, false);
    }
    return status;
}

} // namespace

MStatus wfSolver::compute(const MPlug& plug, MDataBlock& block) {
    if (plug == fieldData) {
        return computeFieldData(block);
    }
    if (plug != currentState && plug != outputMesh) {
        return MS::kUnknownParameter;
    }
    // Below, every way out without a new frame hands each cloth "no state": a cloth that still found its
    // last delivery would file it as the state of this frame.
    if (!block.inputValue(active).asBool()) {
        writeNoStates(block);
        block.setClean(plug);
        return MS::kSuccess;
    }
    readFrameNumbers(block);
    const SolverBuild built = createSolver(block);
    if (!hasSolver()) {
        writeNoStates(block);
        block.setClean(plug);
        if (built == SolverBuild::kNothingToSimulate) {
            return MS::kSuccess;
        }
        MGlobal::displayError(name() + ": solver creation failed");
        return MS::kFailure;
    }

    const bool local = block.inputValue(localSimulationAttribute).asBool();
    if (localSimulation && !local) {
        solverApi->setCurrentFrame(frameIndex);
    }
    localSimulation = local;
    partialResimulation = block.inputValue(partialResimulationAttribute).asBool();
    suppliedVertices.clear();
    for (SolverClothEntry& entry : clothEntries) {
        entry.updated = false;
    }

    int result = -1;
    if (localSimulation) {
        stepLocally(block);
        result = 1;
    } else if (frameIndex < 0 || (frameIndex == 0 && remainder > 0.0)) {
        MGlobal::displayInfo(name() + ": out of range. Start frame is " + static_cast<double>(startFrame));
    } else {
        readSolverSettings(block);
        readClothMaterials(block);
        result = advanceToFrame(block.context());
    }
    if (MGlobal::mayaState() == MGlobal::kInteractive && !MAnimControl::isPlaying() && !localSimulation) {
        accumulatedTime = 0.0;
    }

    MFnMeshData meshData;
    MObject mesh = meshData.create();
    if (buildOutputMesh(mesh, block.context())) {
        block.outputValue(outputMesh).set(mesh);
        block.setClean(outputMesh);
    }
    writeCurrentState(block);
    MStatus status = writeStrainMaps(block);
    if (!localSimulation && result == 1) {
        status = runPostSimScript(thisMObject());
    }
    return status;
}

void wfSolver::readFrameNumbers(MDataBlock& block) {
    currentTime = block.inputValue(currentTimeAttribute).asTime();
    startTime = block.inputValue(startTimeAttribute).asTime();
    timeScale = block.inputValue(timeScaleAttribute).asInt();
    frameSamples = block.inputValue(frameSamplesAttribute).asInt();
    simpleSubsampling = block.inputValue(simpleSubsamplingAttribute).asBool();
    // Times a scene can hold reach far beyond the frames an int counts: those are out of range.
    constexpr double kFrameLimit = 1 << 30;
    const double start = std::floor(startTime.value());
    const double sinceStart = currentTime.value() - start;
    if (std::abs(start) >= kFrameLimit || std::abs(sinceStart) >= kFrameLimit) {
        startFrame = 0;
        frameIndex = -1;
        remainder = 0.0;
        return;
    }
    startFrame = static_cast<int>(start);
    frameIndex = static_cast<int>(std::ceil(sinceStart));
    remainder = frameIndex - sinceStart;
}

MDGContext wfSolver::frameContext(int k) const {
    MTime time;
    time.setValue(startFrame + k);
    return MDGContext(time);
}

MDGContext wfSolver::gatheringContext(int k) const {
    return k == frameIndex ? MDGContext::fsNormal : frameContext(k);
}
