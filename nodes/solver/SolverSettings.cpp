// Hands the solver node's own settings to the solver: the settings block, the time step and the
// acceleration of the reference frame.
#include "nodes/solver/wfSolver.h"

#include "nodes/solver/SettingsArithmetic.h"

#include <maya/MDataBlock.h>
#include <maya/MFnNumericData.h>

#include <algorithm>

// Must follow readFrameNumbers, which stores the frameSamples and timeScale used here for the
// damping factor and the step length.
void wfSolver::readSolverSettings(MDataBlock& block) {
    if (!hasSolver()) {
        return;
    }
    SolverParameters settings;
    settings.selfCollision = block.inputValue(selfCollision).asBool();
    settings.solidCollision = block.inputValue(solidCollision).asBool();
    settings.sharpFeature = block.inputValue(sharpFeature).asBool();
    settings.selfRecovery = block.inputValue(selfRecovery).asBool();
    settings.selfContinuous = block.inputValue(selfContinuous).asBool();
    settings.maxCGIteration = block.inputValue(maxCGIteration).asInt();
    settings.cgTolerance = cgTolerance(block.inputValue(cgAccuracy).asInt());
    // Both force attributes reach the solver multiplied by 100: a value of 0.5 is passed as 50.
    settings.proximityForce = block.inputValue(proximityForce).asDouble() * 100.0;
    settings.sharpFeatureForce = block.inputValue(sharpFeatureForce).asDouble() * 100.0;
    const double3& gravityValue = block.inputValue(gravity).asDouble3();
    std::copy(gravityValue, gravityValue + 3, settings.gravity);
    const bool consistent = block.inputValue(consistentDamping).asBool();
    // With 12 samples against a reference of 4 the factor is 3; with 2 against 4 it stays 1. The
    // reference attribute is read only when consistent damping is on.
    settings.consistentDampingFactor = dampingConsistency(
        consistent, frameSamples, consistent ? block.inputValue(referenceFrameSamples).asInt() : 1);
    settings.lengthScale = block.inputValue(lengthScale).asDouble();
    solverApi->setParameters(settings);

    // A build sets the step too, but the samples, the time scale or the scene's time unit can
    // change without a new build.
    applyTimeStep();

    // The attribute's own value is never used: only a connected frame accelerates.
    double acceleration[3] = {0.0, 0.0, 0.0};
    const MPlug accelerationPlug(thisMObject(), referenceTransformAcceleration);
    if (accelerationPlug.isConnected()) {
        const double scale = block.inputValue(referenceTransformAccelerationScale).asDouble();
        MFnNumericData(accelerationPlug.asMObject(block.context()))
            .getData3Double(acceleration[0], acceleration[1], acceleration[2]);
        for (double& component : acceleration) {
            component *= scale;
        }
    }
    // Called with zeros when nothing is connected, so that an acceleration from an earlier
    // evaluation does not live on after its source is disconnected.
    solverApi->setReferenceAcceleration(acceleration[0], acceleration[1], acceleration[2]);
}

// Needs an existing solver, so build calls it only after storing the new one. At 24 frames per
// second with 5 samples and a time scale of 2, a step is 1/240 second.
void wfSolver::applyTimeStep() {
    const double secondsPerFrame = MTime(1.0, MTime::uiUnit()).as(MTime::kSeconds);
    solverApi->setTimeStep(timeStepSeconds(secondsPerFrame, frameSamples, timeScale));
}
