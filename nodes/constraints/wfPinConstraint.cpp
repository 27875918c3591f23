// The attach constraint node: binding held points to the target mesh, their targets and their drawing.
#include "nodes/constraints/wfPinConstraint.h"

#include "nodes/constraints/PointVectors.h"

#include "nodes/constraints/AttributeSteps.h"
#include "nodes/constraints/ConstraintDrawing.h"
#include "nodes/constraints/LocatorDrawing.h"
#include "nodes/constraints/LocatorIcons.h"
#include "nodes/constraints/StaticTriangleCopy.h"

#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnDoubleArrayData.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnMesh.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnVectorArrayData.h>
#include <maya/MGlobal.h>

// Keeps points attached to a surface that deforms. `compute` loads the stored binding through
// `readBinding`, has `bind` make a new one where the old one no longer fits, and then rebuilds the
// held points from the target's present vertices. The binding lives in three attributes that
// belong together, so `writeBinding` replaces them as one set, and the counts kept in the node
// object are updated in the same step. `draw` reads the computed positions back through a plug, so
// the markers follow the deformed target, not the positions that were bound.
const MTypeId wfPinConstraint::id(0xF0012);
MObject wfPinConstraint::offset;
MObject wfPinConstraint::baryId;
MObject wfPinConstraint::baryCoord;
MObject wfPinConstraint::inputMesh;
MObject wfPinConstraint::update;
weftrix::ConstraintAttributes wfPinConstraint::block;

void* wfPinConstraint::creator() {
    return new wfPinConstraint();
}

namespace {

// A hidden array that starts empty, so that a new node holds a binding of no points.
MObject createBindingArray(const char* longName, const char* shortName, MFnData::Type type,
                           const MObject& empty) {
    MFnTypedAttribute fn;
    MObject attribute = fn.create(longName, shortName, type, empty);
    fn.setHidden(true);
    return attribute;
}

} // namespace

MStatus wfPinConstraint::initialize() {
    offset = createBindingArray("offset", "off", MFnData::kDoubleArray, MFnDoubleArrayData().create());
    baryId = createBindingArray("baryId", "bid", MFnData::kIntArray, MFnIntArrayData().create());
    baryCoord =
        createBindingArray("baryCoord", "bcoord", MFnData::kDoubleArray, MFnDoubleArrayData().create());
    MStatus status = weftrix::addAttributesReporting(
        {{offset, "addAttribute3"}, {baryId, "addAttribute2"}, {baryCoord, "addAttribute3"}});
    if (!status) {
        return status;
    }
    MFnTypedAttribute meshFn;
    inputMesh = meshFn.create("inputMesh", "inmesh", MFnData::kMesh, MObject::kNullObj, &status);
    if (!weftrix::reportCreation(status, "ERROR creating cSimulator curve attribute")) {
        return status;
    }
    // The mesh can be connected into the node but not read back out of it.
    meshFn.setReadable(false);
    MFnNumericAttribute updateFn;
    update = updateFn.create("update", "up", MFnNumericData::kBoolean, 0.0);
    status = weftrix::addAttributesReporting({{inputMesh, "addAttribute1"}, {update, "addAttribute2"}});
    if (status) {
        status = weftrix::addConstraintBlock(block, {false, weftrix::holdEverywhereFilter(), "addAttribute8",
                                                     "addAttribute8", "addAttribute8"});
    }
    if (!status) {
        return status;
    }
    // `baryId`, `baryCoord` and `offset` are not causes: `compute` writes them itself, and setting
    // one of them does not dirty the output. `initPositions` is a cause, yet its values are read
    // in `bind` alone, so moving them re-evaluates the node but keeps the old binding until
    // something asks for a new one, such as `update`.
    for (const MObject* cause : {&update, &block.vertexIndices, &inputMesh, &block.initPositions}) {
        attributeAffects(*cause, block.outputPositions);
    }
    return MS::kSuccess;
}

namespace {

// Fills the three parallel arrays of the binding. One array that cannot be read fails the whole
// read, because ids, coordinates and heights mean nothing without each other.
MStatus readBinding(MDataBlock& data, weftrix::HeldPointBinding& binding) {
    MStatus idsStatus;
    MStatus coordinatesStatus;
    MStatus heightsStatus;
    binding.vertexIds = MFnIntArrayData(data.inputValue(wfPinConstraint::baryId).data()).array(&idsStatus);
    binding.coordinates =
        MFnDoubleArrayData(data.inputValue(wfPinConstraint::baryCoord).data()).array(&coordinatesStatus);
    binding.heights =
        MFnDoubleArrayData(data.inputValue(wfPinConstraint::offset).data()).array(&heightsStatus);
    return idsStatus && coordinatesStatus && heightsStatus ? MS::kSuccess : MS::kFailure;
}

// Stores the three arrays and clears `update` with them, so that one request leads to one binding.
// If `update` stayed on, each evaluation would bind again to the already deformed target and the
// points would lose the place they were first given.
void writeBinding(MDataBlock& data, const weftrix::HeldPointBinding& binding) {
    data.outputValue(wfPinConstraint::baryId).set(MFnIntArrayData().create(binding.vertexIds));
    data.outputValue(wfPinConstraint::baryCoord).set(MFnDoubleArrayData().create(binding.coordinates));
    data.outputValue(wfPinConstraint::offset).set(MFnDoubleArrayData().create(binding.heights));
    data.outputValue(wfPinConstraint::update).setBool(false);
}

} // namespace

// Compares with the counts of the last binding; a count of -1 is unknown and matches whatever the
// target has. For example, a cube bound at 8 vertices, 6 polygons and 12 edges still has 8
// vertices after one face is split by a diagonal, but 7 polygons and 13 edges, so this returns
// true. With -1 in all three fields it returns false, and a binding read from a scene is kept if
// it passes the other tests in `compute`.
bool wfPinConstraint::countsChanged(int vertexCount, int polygonCount, int edgeCount) const {
    const auto differs = [](int bound, int current) { return bound >= 0 && bound != current; };
    return differs(boundVertexCount, vertexCount) || differs(boundPolygonCount, polygonCount) ||
           differs(boundEdgeCount, edgeCount);
}

// Computes `outputPositions` in two stages: settle which binding applies, then place the held
// points with it. A target that is not a mesh, or a binding that cannot be read, ends in a failure
// before the output is touched.
MStatus wfPinConstraint::compute(const MPlug& plug, MDataBlock& data) {
    if (plug != block.outputPositions) {
        return MS::kUnknownParameter;
    }
    MStatus meshStatus;
    const MObject target = data.inputValue(inputMesh, &meshStatus).asMesh();
    const MFnMesh targetFn(target, &meshStatus);
    weftrix::HeldPointBinding binding;
    MStatus updateStatus;
    const bool updateRequested = data.inputValue(update, &updateStatus).asBool();
    if (!meshStatus || !readBinding(data, binding) || !updateStatus) {
        return MS::kFailure;
    }
    const int vertexCount = targetFn.numVertices();
    const int polygonCount = targetFn.numPolygons();
    const int edgeCount = targetFn.numEdges();
    // A binding read from a scene may name vertices the target no longer has, whatever the counts say.
    if (updateRequested || !binding.isConsistent() || countsChanged(vertexCount, polygonCount, edgeCount) ||
        !binding.namesVerticesBelow(vertexCount)) {
        // The new binding is built apart from the stored one. If `bind` fails halfway, the
        // attributes, the counts and a pending `update` are all left as they were, so the next
        // evaluation tries again.
        weftrix::HeldPointBinding fresh;
        const MStatus status = bind(data, target, fresh);
        if (!status) {
            return status;
        }
        // Only the normal context keeps a binding: an evaluation at another time (a sub-frame of the
        // solver) binds for itself and leaves the node as it was.
        if (data.context().isNormal()) {
            writeBinding(data, fresh);
            // These must change together with the stored arrays: they say which topology the
            // vertex ids were taken from. Left at older values, they would make `countsChanged`
            // ask for a new binding on each evaluation.
            boundVertexCount = vertexCount;
            boundPolygonCount = polygonCount;
            boundEdgeCount = edgeCount;
        }
        binding = fresh;
    }
    // World space, as in `bind`, where the corners and the closest points were taken from a
    // world-space copy. Mixing spaces would shift the held points as soon as the target's
    // transform is not the identity.
    MPointArray targetPoints;
    targetFn.getPoints(targetPoints, MSpace::kWorld);
    data.outputValue(block.outputPositions)
        .set(MFnVectorArrayData().create(binding.heldPoints(targetPoints)));
    return data.setClean(block.outputPositions);
}

// Binds each position in `initPositions` to the closest point of a triangulated copy of the
// target. Entries are appended in the order of `initPositions`, so `binding` must come in empty,
// and one failed search fails the whole binding. No positions give an empty binding and success.
MStatus wfPinConstraint::bind(MDataBlock& data, const MObject& target, weftrix::HeldPointBinding& binding) {
    MStatus status;
    const MVectorArray heldPositions =
        MFnVectorArrayData(data.inputValue(block.initPositions).data()).array(&status);
    if (!status) {
        return MS::kFailure;
    }
    const MObject triangles = triangleCopy.copyOf(target, MSpace::kWorld, &status);
    if (!status) {
        MGlobal::displayError("static triangulation failed");
        return MS::kFailure;
    }
    const MFnMesh trianglesFn(triangles);
    // Read after `copyOf`, so that the corners belong to the copy just made for this target. The
    // ids found on the copy index these points here and the target's own points in `compute`,
    // which relies on both using the same vertex numbering.
    const MPointArray& corners = triangleCopy.points();
    for (const MVector& held : heldPositions) {
        weftrix::SurfaceBinding surface;
        if (!weftrix::bindToClosestPoint(trianglesFn, MPoint(held), surface)) {
            MGlobal::displayError("getClosestPoint  failed");
            return MS::kFailure;
        }
        const int* ids = surface.vertexIds;
        binding.append(ids, weftrix::placeHeldPoint(
                                weftrix::toVector3(corners[ids[0]]), weftrix::toVector3(corners[ids[1]]),
                                weftrix::toVector3(corners[ids[2]]), {held.x, held.y, held.z},
                                weftrix::toVector3(surface.boundPoint)));
    }
    return MS::kSuccess;
}

void wfPinConstraint::draw(M3dView& view, const MDagPath&, M3dView::DisplayStyle,
                           M3dView::DisplayStatus status) {
    // Reading the plug makes Maya compute the positions first if they are dirty, so drawing alone
    // can lead to a new binding.
    const MVectorArray targets = weftrix::vectorArrayOf(thisMObject(), block.outputPositions);
    weftrix::drawConstraintLocator(view, status, MColor(1.0f, 0.0f, 1.0f), targets, [](const MPoint& anchor) {
        weftrix::drawIconStrip(weftrix::markerIcon(), anchor);
    });
}
