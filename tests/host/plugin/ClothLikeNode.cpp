// A test node that passes a mesh on whenever the frame its driver hands it changes.
#include "ClothLikeNode.h"

#include "ComputeCount.h"

#include <maya/MDataBlock.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>

MObject ClothLikeNode::inMesh;
MObject ClothLikeNode::state;
MObject ClothLikeNode::outputMesh;

MStatus ClothLikeNode::initialize() {
    MFnTypedAttribute typed;
    inMesh = typed.create("inMesh", "im", MFnData::kMesh);
    outputMesh = typed.create("outputMesh", "om", MFnData::kMesh);
    // The flags apply to the attribute created last, so outputMesh has to be the later of the two;
    // inMesh stays writable and storable.
    typed.setWritable(false);
    typed.setStorable(false);
    MFnNumericAttribute numeric;
    state = numeric.create("state", "st", MFnNumericData::kDouble, 0.0);
    MStatus status = MS::kSuccess;
    for (const MObject* attribute : {&inMesh, &state, &outputMesh}) {
        if (status) {
            status = addAttribute(*attribute);
        }
    }
    // Dependencies can be declared only between attributes already added. Once a step fails the
    // rest are skipped, and that status is returned.
    for (const MObject* cause : {&inMesh, &state}) {
        if (status) {
            status = attributeAffects(*cause, outputMesh);
        }
    }
    return status;
}

// Requests for other plugs are turned away before the counter, so computeCalls and the log grow
// only with real evaluations of outputMesh.
MStatus ClothLikeNode::compute(const MPlug& plug, MDataBlock& block) {
    if (plug != outputMesh) {
        return MS::kUnknownParameter;
    }
    ++computeCalls;
    // Reading state through the block brings a connected driver up to date first, so the driver's
    // message comes before this node's.
    const double frame = block.inputValue(state).asDouble();
    MGlobal::displayInfo(MFnDependencyNode(thisMObject()).name() + ": frame " + frame);
    block.outputValue(outputMesh).set(block.inputValue(inMesh).asMesh());
    block.setClean(plug);
    return MS::kSuccess;
}
