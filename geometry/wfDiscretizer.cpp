// The discretizer node's attributes and its evaluation of the sewn garment mesh.
#include "geometry/wfDiscretizer.h"

#include "geometry/NodeSetup.h"
#include "geometry/wfMeshData.h"

#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPluginData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MGlobal.h>

#include <initializer_list>

// Evaluation pulls one plug, output: compute reads the two settings from the data block, hands the
// pattern and seam arrays over as plugs, and lets discretizePatterns fill a freshly created mesh
// record. The same run publishes the boundary curves on curveVeritcesInfoArray, so both results
// depend on the same inputs and are marked clean together. The new record reaches the data block
// only after success, so a failed run leaves the previous output value in place.
const MTypeId wfDiscretizer::id(0xF0001);
MObject wfDiscretizer::inputPattern;
MObject wfDiscretizer::inputSeam;
MObject wfDiscretizer::inputProperty;
MObject wfDiscretizer::compatibleTessellation;
MObject wfDiscretizer::resolution;
MObject wfDiscretizer::output;
MObject wfDiscretizer::curveName;
MObject wfDiscretizer::curveVertices;
MObject wfDiscretizer::curveVeritcesInfoArray;

namespace {

// The setters act on the attribute that the function set holds at that moment, so call this right
// after create and before the same function set creates another attribute. Being unreadable makes
// the array a destination only, and with indices that do not matter a connection may take the next
// free element.
void makeUnreadableArray(MFnAttribute& attribute) {
    attribute.setArray(true);
    attribute.setReadable(false);
    attribute.setIndexMatters(false);
}

// Prints the status with its context and hands the same status back, so a caller can report and
// leave in one return statement.
MStatus failed(const MStatus& status, const char* what) {
    status.perror(what);
    return status;
}

} // namespace

void* wfDiscretizer::creator() {
    return new wfDiscretizer();
}

MStatus wfDiscretizer::initialize() {
    MFnTypedAttribute typed;
    MFnNumericAttribute numeric;
    MFnMessageAttribute message;
    MFnCompoundAttribute compound;
    MStatus status;
    inputPattern = typed.create("inputPattern", "inp", MFnData::kIntArray);
    makeUnreadableArray(typed);
    inputSeam = numeric.create("inputSeam", "ins", MFnNumericData::kDouble, 0.0);
    makeUnreadableArray(numeric);
    inputProperty = message.create("inputProperty", "inprop");
    makeUnreadableArray(message);
    compatibleTessellation = numeric.create("compatibleTessellation", "ctess", MFnNumericData::kBoolean, 0.0);
    resolution = numeric.create("resolution", "res", MFnNumericData::kInt, 20.0, &status);
    if (!status)
        return failed(status, "ERROR creating wfDiscretizer resolution attribute");
    // The function set still holds resolution here, so the minimum of 1 applies to that attribute
    // and not to compatibleTessellation.
    numeric.setMin(1);
    output = typed.create("output", "out", wfMeshData::id, MObject::kNullObj, &status);
    if (!status)
        return failed(status, "ERROR creating wfDiscretizer mesh attribute");
    typed.setStorable(true);
    MStatus added = addAttributesInOrder(
        {&inputPattern, &inputSeam, &inputProperty, &compatibleTessellation, &resolution, &output});
    if (!added)
        return added;
    // The children join the node one by one, before the compound that gathers them.
    curveName = typed.create("curveName", "cvn", MFnData::kString);
    typed.setStorable(true);
    if (!(added = addAttributesInOrder({&curveName})))
        return added;
    curveVertices = typed.create("curveVertices", "cvs", MFnData::kIntArray);
    typed.setStorable(true);
    if (!(added = addAttributesInOrder({&curveVertices})))
        return added;
    curveVeritcesInfoArray = compound.create("curveVeritcesInfoArray", "cva");
    compound.addChild(curveName);
    compound.addChild(curveVertices);
    compound.setStorable(true);
    compound.setArray(true);
    compound.setIndexMatters(false);
    if (!(added = addAttributesInOrder({&curveVeritcesInfoArray})))
        return added;
    // Both results come from one discretization, so the same four inputs dirty both. inputProperty
    // is left out: a change there alone does not dirty the mesh.
    const std::initializer_list<const MObject*> causes{&inputPattern, &inputSeam, &compatibleTessellation,
                                                       &resolution};
    if (!(added = declareAffects(causes, output)))
        return added;
    return declareAffects(causes, curveVeritcesInfoArray);
}

MStatus wfDiscretizer::compute(const MPlug& plug, MDataBlock& block) {
    if (plug != output)
        return MS::kUnknownParameter;
    const MObject self = thisMObject();
    const MPlug patterns(self, inputPattern);
    const MPlug seams(self, inputSeam);
    // Not const, unlike the other two plugs, because the discretization writes the curve names and
    // vertices through it.
    MPlug curveInfo(self, curveVeritcesInfoArray);
    // Shows the message under the node's name and returns the status unchanged, so each failing
    // step ends compute with its own error.
    const auto report = [this](const char* text, const MStatus& status) {
        MGlobal::displayError(name() + text + status.errorString());
        return status;
    };
    MStatus status;
    const int pointsPerMetre = block.inputValue(resolution, &status).asInt();
    if (!status)
        return report(": ERROR in getting resolution data: ", status);
    const bool compatible = block.inputValue(compatibleTessellation, &status).asBool();
    if (!status)
        return report(": ERROR in getting compatibleTessellation data: ", status);
    MFnPluginData dataFn;
    const MObject data = dataFn.create(wfMeshData::id, &status);
    if (!status)
        return report(": Error in creating new mesh data block: ", status);
    // The cast holds because the data was created with wfMeshData::id, and the record exists
    // because the wfMeshData constructor allocates it. The reference stays valid as long as the
    // data object does.
    MeshGeometry& geometry = *static_cast<wfMeshData*>(dataFn.data())->geometry;
    status = discretizePatterns(patterns, seams, curveInfo, pointsPerMetre, geometry, compatible);
    if (!status)
        return report(": Error in discretizing patterns: ", status);
    // The value is set before the plug is marked clean; otherwise readers could take the old mesh
    // for the current one.
    block.outputValue(output).set(data);
    block.setClean(plug);
    // discretizePatterns has just written this array. Left dirty, it would make the host ask
    // compute for it, which answers only for output.
    block.setClean(curveVeritcesInfoArray);
    return MS::kSuccess;
}
