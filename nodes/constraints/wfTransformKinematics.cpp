// The transform kinematics node: backward differences of a transform's position over UI time units.
#include "nodes/constraints/wfTransformKinematics.h"

#include "nodes/constraints/AttributeSteps.h"
#include "nodes/constraints/BackwardDifferences.h"
#include "nodes/constraints/NodeAttributes.h"

#include <maya/MDGContext.h>
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnMatrixData.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MPlug.h>
#include <maya/MQuaternion.h>
#include <maya/MTime.h>
#include <maya/MTransformationMatrix.h>

// Estimates the linear velocity and acceleration of a moving transform from three samples of its
// matrix: at the input time and one and two UI time units earlier. `compute` fetches the samples
// through `transformAt`, passes their positions to `backwardDifferences`, turns the results into
// the transform's own axes and stores them with `setVector`. No state is kept between evaluations,
// so the result does not depend on the order in which frames are visited.
const MTypeId wfTransformKinematics::id(0xF0022);
MObject wfTransformKinematics::inputTransform;
MObject wfTransformKinematics::linearAcceleration;
MObject wfTransformKinematics::angularAcceleration;
MObject wfTransformKinematics::linearVelocity;
MObject wfTransformKinematics::angularVelocity;
MObject wfTransformKinematics::inputTime;

void* wfTransformKinematics::creator() {
    return new wfTransformKinematics();
}

MStatus wfTransformKinematics::initialize() {
    MFnMatrixAttribute matrixFn;
    inputTransform = matrixFn.create("inputTransform", "itf", MFnMatrixAttribute::kDouble);
    matrixFn.setReadable(false);
    linearAcceleration = weftrix::createNumericOutput("linearAcceleration", "lacc", MFnNumericData::k3Double);
    angularAcceleration =
        weftrix::createNumericOutput("angularAcceleration", "aacc", MFnNumericData::k3Double);
    linearVelocity = weftrix::createNumericOutput("linearVelocity", "lvel", MFnNumericData::k3Double);
    angularVelocity = weftrix::createNumericOutput("angularVelocity", "avel", MFnNumericData::k3Double);
    MFnUnitAttribute timeFn;
    inputTime = timeFn.create("inputTime", "itime", MTime(0.0));
    timeFn.setReadable(false);
    const MStatus status = weftrix::addAttributesReporting({{inputTransform, "addAttribute1"},
                                                            {linearAcceleration, "addAttribute2"},
                                                            {angularAcceleration, "addAttribute3"},
                                                            {linearVelocity, "addAttribute4"},
                                                            {angularVelocity, "addAttribute5"},
                                                            {inputTime, "addAttribute4"}});
    if (!status) {
        return status;
    }
    // The time is the declared cause of the outputs. The matrix is not declared, so a change to it
    // at an unchanged time does not dirty them through these relations.
    for (const MObject* output :
         {&linearAcceleration, &angularAcceleration, &linearVelocity, &angularVelocity}) {
        attributeAffects(inputTime, *output);
    }
    return MS::kSuccess;
}

namespace {

// Evaluates the plug in a context of its own at `time`. The data block holds the matrix for the
// current evaluation alone, so the earlier samples could not come from there.
MTransformationMatrix transformAt(const MPlug& plug, const MTime& time) {
    MObject data;
    plug.getValue(data, MDGContext(time));
    return MTransformationMatrix(MFnMatrixData(data).matrix());
}

Vector3 positionOf(const MTransformationMatrix& transform) {
    const MVector translation = transform.getTranslation(MSpace::kWorld);
    return {translation.x, translation.y, translation.z};
}

// Stores and cleans an output together, including one that was not the plug asked for.
void setVector(MDataBlock& block, const MObject& attribute, const Vector3& value) {
    block.outputValue(attribute).set3Double(value.x, value.y, value.z);
    block.setClean(attribute);
}

} // namespace

MStatus wfTransformKinematics::compute(const MPlug& plug, MDataBlock& block) {
    const bool angular = plug == angularVelocity || plug == angularAcceleration;
    if (!angular && plug != linearVelocity && plug != linearAcceleration) {
        return MS::kUnknownParameter;
    }
    // The earlier samples are whole UI time units back, the same unit as the step, whatever unit the time
    // value came in.
    const MTime::Unit unit = MTime::uiUnit();
    // Time counted in UI units. At 24 frames per second an input of half a second gives 12, and
    // the samples are taken at frames 12, 11 and 10.
    const double now = block.inputValue(inputTime).asTime().as(unit);
    const MPlug transformPlug(thisMObject(), inputTransform);
    const MTransformationMatrix current = transformAt(transformPlug, MTime(now, unit));
    // Positions go in from newest to oldest, and the step is in seconds, so the results are per
    // second and per second squared. At 24 frames per second the step is 1/24: positions of 12, 11
    // and 10 along one axis give a velocity of 24 and an acceleration of 0.
    const weftrix::Kinematics kinematics = weftrix::backwardDifferences(
        positionOf(current), positionOf(transformAt(transformPlug, MTime(now - 1, unit))),
        positionOf(transformAt(transformPlug, MTime(now - 2, unit))), MTime(1.0, unit).as(MTime::kSeconds));
    // Expressed in the transform's own axes at the input time.
    const MQuaternion toLocal = current.rotation().inverse();
    // Turns a world-space vector by the inverse of the current rotation; translation and scale
    // play no part. If the transform is rotated by 90 degrees about z and moves along world +x,
    // the result points along its own -y.
    const auto local = [&](const Vector3& v) {
        const MVector rotated = MVector(v.x, v.y, v.z).rotateBy(toLocal);
        return Vector3{rotated.x, rotated.y, rotated.z};
    };
    // One evaluation yields both linear outputs, whichever plug was requested, so asking for the
    // other one at the same time needs no second round of sampling.
    setVector(block, linearAcceleration, local(kinematics.acceleration));
    setVector(block, linearVelocity, local(kinematics.velocity));
    // The angular outputs are not estimated: they keep (0, 0, 0).
    block.setClean(plug);
    return MS::kSuccess;
}
