// The record source and the stand-in solver node that the cloth tests wire a cloth to.
#include "ClothRig.h"

#include "ClothNodeTypes.h"

#include "geometry/wfMeshData.h"

#include <maya/MDataBlock.h>
#include <maya/MDoubleArray.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnDoubleArrayData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>

#include <wfhost/HostControl.h>

#include <gtest/gtest.h>

MObject RecordSource::record;
MObject StandInSolver::currentTime;
MObject StandInSolver::inputCloth;
MObject StandInSolver::currentStateNumVertices;
MObject StandInSolver::currentStateNumSubframes;
MObject StandInSolver::currentStateVector;
MObject StandInSolver::currentState;
MObject StandInSolver::clothStateNumVertices;
MObject StandInSolver::clothStateNumSubframes;
MObject StandInSolver::clothStateVector;
MObject StandInSolver::clothState;
std::function<ScriptedDelivery(double)> StandInSolver::script;
std::vector<OfferRead> StandInSolver::previousFrameReads;
int StandInSolver::evaluations = 0;

namespace {

// A state compound of three children, an array of them on the stand-in.
MObject stateCompound(const char* name, const char* prefix, MObject& vertices, MObject& states,
                      MObject& vector, bool output) {
    MFnNumericAttribute numeric;
    // The prefix keeps the children of the node's two compounds apart, since attribute names must
    // be unique on a node: "clothState" gives clothStateNumVertices with the short name
    // clothStatenv.
    vertices = numeric.create(MString(prefix) + "NumVertices", MString(prefix) + "nv", MFnNumericData::kInt);
    states = numeric.create(MString(prefix) + "NumSubframes", MString(prefix) + "ns", MFnNumericData::kInt);
    MFnTypedAttribute typed;
    vector = typed.create(MString(prefix) + "Vector", MString(prefix) + "v", MFnData::kDoubleArray);
    MFnCompoundAttribute compound;
    MObject attribute = compound.create(name, MString(prefix) + "c");
    for (const MObject* child : {&vertices, &states, &vector}) {
        compound.addChild(*child);
    }
    compound.setArray(true);
    // An output compound takes no value or connection from outside. Neither form is stored, so
    // states are not saved with the scene.
    compound.setWritable(!output);
    compound.setStorable(false);
    return attribute;
}

// The handle refers to the data block, so writing through this copy of it fills the element
// itself. A delivery without values stores a null object in place of an empty array.
void setState(MDataHandle element, const ScriptedDelivery& delivery) {
    element.child(StandInSolver::currentStateNumVertices).setInt(delivery.vertexCount);
    element.child(StandInSolver::currentStateNumSubframes).setInt(delivery.stateCount);
    const MDoubleArray values(delivery.values.data(), static_cast<unsigned>(delivery.values.size()));
    element.child(StandInSolver::currentStateVector)
        .set(delivery.values.empty() ? MObject::kNullObj : MFnDoubleArrayData().create(values));
}

// Reading the child plugs in a context makes the host evaluate the cloth for that context's time,
// so one offer can be read both at the current frame and at the previous one.
ScriptedDelivery offerAt(const MPlug& offer, const MDGContext& context) {
    ScriptedDelivery delivery;
    delivery.vertexCount = offer.child(StandInSolver::clothStateNumVertices).asInt(context);
    delivery.stateCount = offer.child(StandInSolver::clothStateNumSubframes).asInt(context);
    const MDoubleArray values =
        MFnDoubleArrayData(offer.child(StandInSolver::clothStateVector).asMObject(context)).array();
    delivery.values.assign(values.begin(), values.end());
    return delivery;
}

MStatus initializeRig(MObject plugin) {
    MFnPlugin fn(plugin, "Tests", "1.0", "Any");
    const MStatus source =
        fn.registerNode(kRecordSourceType, 0x7F031, RecordSource::creator, RecordSource::initialize);
    const MStatus solver = fn.registerNode(kStandInSolverType, 0x7F026, StandInSolver::creator,
                                           StandInSolver::initialize, MPxNode::kLocatorNode);
    return source ? solver : source;
}

MStatus uninitializeRig(MObject plugin) {
    MFnPlugin fn(plugin);
    fn.deregisterNode(0x7F026);
    return fn.deregisterNode(0x7F031);
}

} // namespace

MStatus RecordSource::initialize() {
    MFnTypedAttribute typed;
    record = typed.create("record", "rec", wfMeshData::id);
    return addAttribute(record);
}

MStatus StandInSolver::initialize() {
    MFnUnitAttribute unit;
    currentTime = unit.create("currentTime", "ct", MFnUnitAttribute::kTime);
    MFnNumericAttribute numeric;
    inputCloth = numeric.create("inputCloth", "ic", MFnNumericData::kBoolean);
    numeric.setArray(true);
    currentState = stateCompound("currentState", "currentState", currentStateNumVertices,
                                 currentStateNumSubframes, currentStateVector, true);
    clothState = stateCompound("clothState", "clothState", clothStateNumVertices, clothStateNumSubframes,
                               clothStateVector, false);
    // Adding a compound brings its children along, so they are not listed here. The attributes
    // have to be on the node before attributeAffects can relate them.
    for (const MObject* attribute : {&currentTime, &inputCloth, &currentState, &clothState}) {
        addAttribute(*attribute);
    }
    // Without these relations a new time or a new offer from the cloth would leave currentState
    // clean, and compute would not run again for it.
    for (const MObject* input : {&currentTime, &inputCloth, &clothState}) {
        attributeAffects(*input, currentState);
    }
    return MS::kSuccess;
}

// Fills the elements of all connected cloths in one call, whichever of them was asked for, so the
// evaluation count goes up by one per call and not per cloth.
MStatus StandInSolver::compute(const MPlug& plug, MDataBlock& block) {
    if (plug.attribute() != currentState) {
        return MS::kUnknownParameter;
    }
    ++evaluations;
    const MDGContext context = block.context();
    const double frame = context.getTime().value();
    // At frame 5 this context stands at frame 4, in the user interface's time unit.
    const MDGContext previous(MTime(frame - 1.0, MTime::uiUnit()));
    const MPlug states(thisMObject(), currentState);
    // Physical indices count the connected elements without gaps, while the logical index pairs
    // the two sides: a cloth on currentState[2] is matched with clothState[2] even if it is the
    // sole connection.
    for (unsigned i = 0; i < states.numConnectedElements(); ++i) {
        const unsigned index = states.connectionByPhysicalIndex(i).logicalIndex();
        const MPlug offer = MPlug(thisMObject(), clothState).elementByLogicalIndex(index);
        ScriptedDelivery delivery = offerAt(offer, context);
        // A vertex count of 0 means that the cloth offers no frame. The previous frame is read
        // before the script is called, and without a script the element gets zero counts and a
        // null vector.
        if (delivery.vertexCount == 0) {
            previousFrameReads.push_back({frame - 1.0, offerAt(offer, previous).vertexCount});
            delivery = script ? script(frame) : ScriptedDelivery{};
        }
        setState(block.outputValue(states.elementByLogicalIndex(index)), delivery);
    }
    // Marks the elements that the loop did not write as clean too. An element left dirty would
    // make the host call compute again and raise the evaluation count.
    MArrayDataHandle elements = block.outputArrayValue(currentState);
    elements.setAllClean();
    block.setClean(currentState);
    return MS::kSuccess;
}

// Both loaders return early once their plug-in is there, so every test suite can call this in its
// set-up.
void loadClothRig() {
    loadClothNodeTypes();
    if (wfhost::isPluginLoaded("clothRig")) {
        return;
    }
    std::string error;
    ASSERT_TRUE(wfhost::loadLinkedPlugin("clothRig", initializeRig, uninitializeRig, error)) << error;
}
