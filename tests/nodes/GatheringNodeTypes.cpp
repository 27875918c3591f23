// Registers plain node types that carry the plugs the solver node's gatherers read by name.
#include "GatheringNodeTypes.h"

#include "geometry/wfMeshData.h"

#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnTypedAttribute.h>

#include <wfhost/HostControl.h>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Overrides nothing, so no compute of its own replaces what a test puts on an output plug. One
// class serves both node types, which differ only in their attributes.
class StandIn : public MPxNode {};

// The host takes ownership of the new node.
void* makeStandIn() {
    return new StandIn;
}

// Uses one name as both long and short name, so a lookup by either finds the plug.
MObject numeric(const char* name, MFnNumericData::Type type, double value = 0.0) {
    MFnNumericAttribute fn;
    return fn.create(name, name, type, value);
}

MObject typed(const char* name, MFnData::Type type) {
    MFnTypedAttribute fn;
    return fn.create(name, name, type);
}

// Adds in list order and stops at the first refusal, which then makes the registration of the type
// fail.
MStatus addAll(std::initializer_list<MObject> attributes) {
    for (const MObject& attribute : attributes) {
        if (!MPxNode::addAttribute(attribute)) {
            return MS::kFailure;
        }
    }
    return MS::kSuccess;
}

// Active, collision and stiffness default to 1, so a fresh constraint takes part without further
// setup; soft and damping start at 0.
MStatus initializeConstraint() {
    MFnMatrixAttribute matrix;
    return addAll(
        {numeric("active", MFnNumericData::kBoolean, 1),
         numeric("enableCollision", MFnNumericData::kBoolean, 1), numeric("soft", MFnNumericData::kBoolean),
         numeric("stiffness", MFnNumericData::kDouble, 1), numeric("damping", MFnNumericData::kDouble),
         matrix.create("filterMatrix", "filterMatrix"), typed("vertexIndices", MFnData::kIntArray),
         typed("outputPositions", MFnData::kVectorArray)});
}

MStatus initializeCloth() {
    MFnTypedAttribute geometry;
    // Typed by the id of the plug-in's own mesh data, which the typed helper can't express because
    // it takes only built-in data types.
    const MObject inputGeometry = geometry.create("inputGeometry", "inputGeometry", wfMeshData::id);
    const MObject vertices = numeric("clothStateNumVertices", MFnNumericData::kInt);
    const MObject subframes = numeric("clothStateNumSubframes", MFnNumericData::kInt, 1);
    const MObject values = typed("clothStateVector", MFnData::kDoubleArray);
    MFnCompoundAttribute compound;
    const MObject state = compound.create("clothState", "clothState");
    // The children join the compound before it is added to the node. Adding the compound then
    // brings them along, so they don't appear in the list below.
    compound.addChild(vertices);
    compound.addChild(subframes);
    compound.addChild(values);
    return addAll({numeric("active", MFnNumericData::kBoolean, 1), inputGeometry,
                   numeric("inputGeomChangeNotify", MFnNumericData::kBoolean),
                   numeric("localSimulation", MFnNumericData::kBoolean), typed("outputMesh", MFnData::kMesh),
                   state});
}

MStatus initializeTypes(MObject plugin) {
    MFnPlugin fn(plugin, "Tests", "1.0", "Any");
    // The cloth type is registered only if the constraint type was, and the first failure is what
    // the loader gets to see.
    MStatus status = fn.registerNode(kConstraintStandIn, 0x7F3C0, makeStandIn, initializeConstraint);
    if (status) {
        status = fn.registerNode(kClothStandIn, 0x7F3C2, makeStandIn, initializeCloth);
    }
    return status;
}

MStatus uninitializeTypes(MObject plugin) {
    MFnPlugin fn(plugin);
    fn.deregisterNode(0x7F3C2);
    return fn.deregisterNode(0x7F3C0);
}

} // namespace

// Later calls return at once, because the types stay loaded from test to test. The assertion needs
// a void function and leaves only this one: a calling test goes on after a failed load unless it
// checks for that.
void loadGatheringNodeTypes() {
    if (wfhost::isPluginLoaded("gatheringNodeTypes")) {
        return;
    }
    std::string error;
    ASSERT_TRUE(wfhost::loadLinkedPlugin("gatheringNodeTypes", initializeTypes, uninitializeTypes, error))
        << error;
}
