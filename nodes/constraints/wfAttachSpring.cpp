// The attach spring node: the binding of source vertices to the target surface, the springs' current
// lengths and their drawing.
#include "nodes/constraints/wfAttachSpring.h"

#include "nodes/constraints/AttributeSteps.h"
#include "nodes/constraints/LocatorDrawing.h"
#include "nodes/constraints/LocatorIcons.h"
#include "nodes/constraints/MeshPoints.h"
#include "nodes/constraints/NodeAttributes.h"
#include "nodes/constraints/SpringBinding.h"
#include "nodes/constraints/StaticTriangleCopy.h"

#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnDoubleArrayData.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnMesh.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>

#include <vector>

// Computes two things from the source mesh, the target mesh and a list of source vertex ids.
// Binding finds the closest target triangle for each listed vertex and stores ids, weights and
// rest length; the current length applies that stored binding to the target's present points and
// measures again. Row j of each array belongs to entry j of the list. The length computation and
// the drawing both fetch the binding through the node's plugs, so the binding is settled before
// they use it. The stiffness, damping, scale, break length and active settings enter neither
// computation.
const MTypeId wfAttachSpring::id(0xF0029);
MObject wfAttachSpring::sourceMesh;
MObject wfAttachSpring::targetMesh;
MObject wfAttachSpring::restLengthScale;
MObject wfAttachSpring::breakLength;
MObject wfAttachSpring::stiffness;
MObject wfAttachSpring::damping;
MObject wfAttachSpring::sourceVertexIds;
MObject wfAttachSpring::active;
MObject wfAttachSpring::spring;
MObject wfAttachSpring::currentLength;
MObject wfAttachSpring::outputVertexIds;
MObject wfAttachSpring::outputBarycentricCoord;
MObject wfAttachSpring::outputRestLength;
MObject wfAttachSpring::output;

void* wfAttachSpring::creator() {
    // The host takes over the new node and deletes it.
    return new wfAttachSpring();
}

namespace {

// Makes either kind of array: a stored one is saved with the scene and hidden, and stays writable
// so that its saved value can be set again on load. The other is a pure result that nothing may
// connect into.
MObject createArray(const char* longName, const char* shortName, MFnData::Type type, bool stored) {
    MFnTypedAttribute fn;
    MObject attribute = fn.create(longName, shortName, type);
    if (stored) {
        fn.setStorable(true);
        fn.setHidden(true);
    } else {
        fn.setWritable(false);
    }
    return attribute;
}

// Creates a mesh input with no default mesh. Failure is reported under the given text and returned
// before any flag is set, so the caller must not add the attribute then.
MStatus createMesh(const char* longName, const char* shortName, const char* failureText, MObject& attribute) {
    MFnTypedAttribute fn;
    MStatus status;
    attribute = fn.create(longName, shortName, MFnData::kMesh, MObject::kNullObj, &status);
    if (!weftrix::reportCreation(status, failureText)) {
        return status;
    }
    // Not readable, so the mesh cannot be passed on to other nodes from here.
    fn.setReadable(false);
    fn.setHidden(true);
    return status;
}

} // namespace

MStatus wfAttachSpring::initialize() {
    MStatus status = createMesh("sourceMesh", "sMesh", "ERROR creating sourceMesh attribute", sourceMesh);
    // The assignment runs only when creation succeeded, so the status returned is that of the
    // first step that failed.
    if (!status || !(status = weftrix::addAttributeReporting(sourceMesh, "addAttribute"))) {
        return status;
    }
    status = createMesh("targetMesh", "tMesh", "ERROR creating targetMesh attribute", targetMesh);
    if (!status || !(status = weftrix::addAttributeReporting(targetMesh, "addAttribute"))) {
        return status;
    }
    restLengthScale = weftrix::createNonNegativeSetting("restLengthScale", "rls", 1.0, 1.0);
    // With no soft maximum given, the default of 0 leaves the slider's upper end unset.
    breakLength = weftrix::createNonNegativeSetting("breakLength", "brl", 0.0);
    stiffness = weftrix::createNonNegativeSetting("stiffness", "sts", 100.0, 1000.0);
    damping = weftrix::createNonNegativeSetting("damping", "damp", 0.0, 1.0);
    MFnTypedAttribute idsFn;
    sourceVertexIds = idsFn.create("sourceVertexIds", "srcVid", MFnData::kIntArray);
    idsFn.setHidden(true);
    active = weftrix::createSwitch("active", "act");
    spring = weftrix::createMessageSource("spring", "spr");
    currentLength = createArray("currentLength", "clength", MFnData::kDoubleArray, false);
    outputVertexIds = createArray("outputVertexIds", "outVid", MFnData::kIntArray, true);
    outputBarycentricCoord = createArray("outputBarycentricCoord", "outBary", MFnData::kDoubleArray, true);
    outputRestLength = createArray("outputRestLength", "outRl", MFnData::kDoubleArray, true);
    status = weftrix::addAttributesReporting({{restLengthScale, "addAttribute2"},
                                              {breakLength, "addAttribute2"},
                                              {stiffness, "addAttribute2"},
                                              {damping, "addAttribute2"},
                                              {sourceVertexIds, "addAttribute2"},
                                              {active, "addAttribute2"},
                                              {spring, "addAttribute88"},
                                              {currentLength, "addAttribute2"},
                                              {outputVertexIds, "addAttribute2"},
                                              {outputBarycentricCoord, "addAttribute3"},
                                              {outputRestLength, "addAttribute3"}});
    if (!status) {
        return status;
    }
    // The binding's three arrays are on the node already; the compound gathers them so that one request
    // binds them all.
    MFnCompoundAttribute compoundFn;
    output = compoundFn.create("output", "output");
    for (const MObject* child : {&outputVertexIds, &outputBarycentricCoord, &outputRestLength}) {
        compoundFn.addChild(*child);
    }
    compoundFn.setStorable(true);
    compoundFn.setHidden(true);
    status = weftrix::addAttributeReporting(output, "addAttribute3");
    if (!status) {
        return status;
    }
    // The meshes are not named as causes of the binding: if they were, each deformation would bind
    // again and the rest lengths would follow the motion, leaving nothing for a spring to pull
    // back to.
    attributeAffects(sourceVertexIds, output);
    // The lengths, in contrast, must be measured again whenever either mesh moves, and also when
    // the list changes, since it sets their number and order.
    for (const MObject* cause : {&sourceVertexIds, &sourceMesh, &targetMesh}) {
        attributeAffects(*cause, currentLength);
    }
    return MS::kSuccess;
}

MStatus wfAttachSpring::compute(const MPlug& plug, MDataBlock& block) {
    // The three binding arrays are computed together under their parent, so they always come from
    // the same pass over the list.
    if (plug == output) {
        return computeBinding(block);
    }
    if (plug == currentLength) {
        return computeCurrentLength(block);
    }
    return MS::kUnknownParameter;
}

namespace {

// The meshes and the list of source vertices, as both computations read them from the data block.
struct AttachInputs {
    MObject source;
    MObject target;
    // The position in this list is the spring's row number. A vertex listed twice gets two
    // independent rows, and reordering the list reorders each result.
    MIntArray sourceIds;
};

// Fails when a value cannot be read or the id list holds no integer array. A missing mesh need not
// fail here: meshPoints then gives no points, and the first id is rejected by isVertexOf.
MStatus readInputs(MDataBlock& block, AttachInputs& inputs) {
    // One status per read, because a shared one would be overwritten by the next call and hide an
    // earlier failure.
    MStatus sourceStatus;
    MStatus targetStatus;
    MStatus idsStatus;
    inputs.source = block.inputValue(wfAttachSpring::sourceMesh, &sourceStatus).asMesh();
    inputs.target = block.inputValue(wfAttachSpring::targetMesh, &targetStatus).asMesh();
    const MObject ids = block.inputValue(wfAttachSpring::sourceVertexIds, &idsStatus).data();
    MStatus arrayStatus;
    inputs.sourceIds = MFnIntArrayData(ids, &arrayStatus).array();
    return sourceStatus && targetStatus && idsStatus && arrayStatus ? MS::kSuccess : MS::kFailure;
}

// Puts a new array object into an output of the data block and marks that output clean, so it is
// not asked for again until a cause changes.
MStatus setArray(MDataBlock& block, const MObject& attribute, const MObject& data) {
    MDataHandle handle = block.outputValue(attribute);
    const MStatus status = handle.set(data);
    handle.setClean();
    return status;
}

} // namespace

// Binds every listed vertex first and writes the outputs last. Any failure on the way returns
// before the first write, so a partly filled binding is never stored.
MStatus wfAttachSpring::computeBinding(MDataBlock& block) {
    AttachInputs inputs;
    if (!readInputs(block, inputs)) {
        return MS::kFailure;
    }
    MStatus status;
    // The target is taken in object space, as meshPoints takes the source. No transform is applied
    // to either, so distances between them mean something only when both meshes' data share one
    // space.
    const MObject triangles = weftrix::makeStaticTriangleCopy(inputs.target, MSpace::kObject, &status);
    if (!status) {
        MGlobal::displayError("static triangulation failed");
        return MS::kFailure;
    }
    const MFnMesh trianglesFn(triangles);
    const MPointArray sourcePoints = weftrix::meshPoints(inputs.source);
    const unsigned count = inputs.sourceIds.length();
    // Flat rows: spring 2 has its ids at 6 to 8, its weights at 4 and 5 and its rest length at 2.
    // An empty list gives three empty arrays.
    MIntArray vertexIds(3 * count);
    MDoubleArray weights(2 * count);
    MDoubleArray restLengths(count);
    for (unsigned j = 0; j < count; ++j) {
        const int sourceId = inputs.sourceIds[j];
        // The id comes from a scene value, so it is checked before it indexes the points.
        if (!weftrix::isVertexOf(sourcePoints, sourceId)) {
            MGlobal::displayError(name() + ": source vertex " + sourceId +
                                  " is not a vertex of the source mesh");
            return MS::kFailure;
        }
        weftrix::SurfaceBinding binding;
        if (!weftrix::bindToClosestPoint(trianglesFn, sourcePoints[sourceId], binding)) {
            MGlobal::displayError("getClosestPoint  failed");
            return MS::kFailure;
        }
        for (unsigned k = 0; k < 3; ++k) {
            vertexIds[3 * j + k] = binding.vertexIds[k];
        }
        // Two weights are enough, as the third is what remains to 1: with b0 = 0.5 and b1 = 0.25,
        // corner t2 has 0.25.
        weights[2 * j] = binding.weights.b0;
        weights[2 * j + 1] = binding.weights.b1;
        // The plain distance at binding time, without restLengthScale. A vertex lying on the
        // target gets 0.
        restLengths[j] = sourcePoints[sourceId].distanceTo(binding.boundPoint);
    }
    setArray(block, outputVertexIds, MFnIntArrayData().create(vertexIds));
    setArray(block, outputBarycentricCoord, MFnDoubleArrayData().create(weights));
    setArray(block, outputRestLength, MFnDoubleArrayData().create(restLengths));
    // The parent is marked clean after its children, as it is the plug this computation was asked
    // for.
    block.setClean(output);
    return MS::kSuccess;
}

namespace {

// The stored binding, read through the node's own plugs so that a binding that is out of date is remade.
weftrix::SpringBinding readBinding(const MObject& node) {
    weftrix::SpringBinding binding;
    binding.vertexIds = MFnIntArrayData(MPlug(node, wfAttachSpring::outputVertexIds).asMObject()).array();
    binding.weights =
        MFnDoubleArrayData(MPlug(node, wfAttachSpring::outputBarycentricCoord).asMObject()).array();
    return binding;
}

} // namespace

// Measures each spring from its source vertex to its bound point, with both meshes as they are
// now. Lengths are gathered locally and written only when every row succeeded.
MStatus wfAttachSpring::computeCurrentLength(MDataBlock& block) {
    AttachInputs inputs;
    if (!readInputs(block, inputs)) {
        return MS::kFailure;
    }
    // Taken before the points are used, and possibly running computeBinding first when the list
    // has changed.
    const weftrix::SpringBinding binding = readBinding(thisMObject());
    const MPointArray sourcePoints = weftrix::meshPoints(inputs.source);
    const MPointArray targetPoints = weftrix::meshPoints(inputs.target);
    const unsigned count = inputs.sourceIds.length();
    MDoubleArray lengths(count);
    // A binding that no longer fits the meshes gives no lengths at all, so that no spring breaks on a
    // length measured to the wrong place.
    for (unsigned j = 0; j < count; ++j) {
        MPoint bound;
        const int sourceId = inputs.sourceIds[j];
        // Both ends are tested. With four listed vertices and a binding of three rows, row 3 needs
        // 12 ids, finds 9 and fails.
        if (!weftrix::isVertexOf(sourcePoints, sourceId) || !binding.boundPoint(targetPoints, j, bound)) {
            return MS::kFailure;
        }
        // Measured the same way as the rest length, so the two can be compared directly.
        lengths[j] = sourcePoints[sourceId].distanceTo(bound);
    }
    setArray(block, currentLength, MFnDoubleArrayData().create(lengths));
    block.setClean(currentLength);
    return MS::kSuccess;
}

// There is no data block while drawing, so inputs are read through plugs, which brings them up to
// date first. All points are collected before the first drawing call.
void wfAttachSpring::draw(M3dView& view, const MDagPath&, M3dView::DisplayStyle,
                          M3dView::DisplayStatus status) {
    const MObject node = thisMObject();
    const MPointArray sourcePoints = weftrix::meshPoints(MPlug(node, sourceMesh).asMObject());
    const MPointArray targetPoints = weftrix::meshPoints(MPlug(node, targetMesh).asMObject());
    const MIntArray sourceIds = MFnIntArrayData(MPlug(node, sourceVertexIds).asMObject()).array();
    const weftrix::SpringBinding binding = readBinding(node);

    // Rows that name no vertex are left out of the drawing rather than drawn somewhere wrong.
    std::vector<MPoint> sources;
    // Ends are stored in pairs: line n runs from entry 2n to entry 2n + 1.
    std::vector<MPoint> lineEnds;
    for (unsigned j = 0; j < sourceIds.length(); ++j) {
        if (!weftrix::isVertexOf(sourcePoints, sourceIds[j])) {
            continue;
        }
        sources.push_back(sourcePoints[sourceIds[j]]);
        MPoint bound;
        // A valid source vertex without a usable row keeps its point but gets no line.
        if (binding.boundPoint(targetPoints, j, bound)) {
            lineEnds.push_back(sources.back());
            lineEnds.push_back(bound);
        }
    }
    // The icon stands at the first listed vertex. If that one is invalid it goes to the origin,
    // even when later ones are valid.
    const MPoint iconOrigin = sourceIds.length() > 0 && weftrix::isVertexOf(sourcePoints, sourceIds[0])
                                  ? sourcePoints[sourceIds[0]]
                                  : MPoint::origin;

    // Lives until the function returns, so every drawing call below happens within it.
    const weftrix::LocatorGLScope scope(view);
    view.setDrawColor(weftrix::locatorColour(status, MColor(1.0f, 0.0f, 1.0f)));
    if (weftrix::isActiveOrLead(status)) {
        weftrix::drawPoints(sources);
    }
    weftrix::drawIconStrip(weftrix::springIcon(), iconOrigin);
    weftrix::drawLines(lineEnds);
}
