// The collider node: its offset output mesh, the upkeep of its maps, its icon and bounding box.
#include "nodes/constraints/wfCollider.h"

#include "nodes/constraints/AttributeSteps.h"
#include "nodes/constraints/ColliderMaps.h"
#include "nodes/constraints/LocatorDrawing.h"
#include "nodes/constraints/OffsetPoint.h"

#include <maya/MDagPath.h>
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>
#include <maya/MPointArray.h>

// Turns the mesh on `input` into a copy whose points are moved along their normals, and holds the
// settings and per-vertex maps that travel with a collider. initialize() declares the attributes
// and ties `output` to the three inputs that shape it. A request for `output` runs compute(),
// which first brings four maps to the mesh's vertex count and then moves the points by `offset`
// and `offsetMap`. Drawing does not go through compute(): draw() and boundingBox() both place the
// icon with iconOrigin(), so the box encloses what is drawn.
const MTypeId wfCollider::id(0xF0006);
MObject wfCollider::input;
MObject wfCollider::offset;
MObject wfCollider::offsetMap;
MObject wfCollider::collisionMap;
MObject wfCollider::friction;
MObject wfCollider::frictionMap;
MObject wfCollider::priorityMap;
MObject wfCollider::priority;
MObject wfCollider::collisionRegionMap;
MObject wfCollider::active;
MObject wfCollider::collisionRelation;
MObject wfCollider::output;

void* wfCollider::creator() {
    return new wfCollider();
}

namespace {

// Maps are stored with the scene but kept out of the usual attribute lists. They get no default
// array here; compute() sizes the four double maps to the mesh.
MObject createMap(const char* longName, const char* shortName, MFnData::Type type = MFnData::kDoubleArray) {
    MFnTypedAttribute fn;
    MObject attribute = fn.create(longName, shortName, type);
    fn.setStorable(true);
    fn.setHidden(true);
    return attribute;
}

// One double serves as the default for every numeric type: 1.0 becomes 1 for the integer
// `priority` and true for the boolean `active`.
MObject createSetting(const char* longName, const char* shortName, MFnNumericData::Type type, double value) {
    MFnNumericAttribute fn;
    MObject attribute = fn.create(longName, shortName, type, value);
    fn.setStorable(true);
    fn.setKeyable(true);
    return attribute;
}

} // namespace

// meshFn serves two attributes in turn: create() attaches it to the new one, so the flags set
// after a create() belong to that attribute and must stay below it.
MStatus wfCollider::initialize() {
    MFnTypedAttribute meshFn;
    input = meshFn.create("input", "in", MFnData::kMesh);
    meshFn.setStorable(true);
    meshFn.setKeyable(false);
    offset = createSetting("offset", "o", MFnNumericData::kDouble, 0.3);
    offsetMap = createMap("offsetMap", "omap");
    collisionMap = createMap("collisionMap", "cmap");
    friction = createSetting("friction", "f", MFnNumericData::kDouble, 0.0);
    MFnNumericAttribute frictionFn(friction);
    frictionFn.setMin(0.0);
    // A soft maximum bounds the slider, not the value: friction above 1000 can still be typed in,
    // whereas the minimum of 0 is enforced.
    frictionFn.setSoftMax(1000.0);
    frictionMap = createMap("frictionMap", "fmap");
    priorityMap = createMap("priorityMap", "pmap");
    priority = createSetting("priority", "p", MFnNumericData::kInt, 1.0);
    MFnNumericAttribute(priority).setMin(1.0);
    collisionRegionMap = createMap("collisionRegionMap", "crmap", MFnData::kIntArray);
    active = createSetting("active", "act", MFnNumericData::kBoolean, 1.0);
    // This attribute exists to be the source end of a connection, so it can be neither written nor
    // stored, and compute() does not answer for it.
    MFnNumericAttribute relationFn;
    collisionRelation = relationFn.create("collisionRelation", "cr", MFnNumericData::kBoolean, 0.0);
    relationFn.setStorable(false);
    relationFn.setKeyable(false);
    relationFn.setWritable(false);
    relationFn.setHidden(true);
    output = meshFn.create("output", "out", MFnData::kMesh);
    meshFn.setWritable(false);
    meshFn.setStorable(false);

    // Attributes must be on the node before attributeAffects() may name them, so this loop comes
    // ahead of the next one.
    for (const MObject* attribute :
         {&input, &offset, &offsetMap, &collisionMap, &friction, &frictionMap, &priorityMap, &priority,
          &collisionRegionMap, &active, &collisionRelation, &output}) {
        addAttribute(*attribute);
    }
    // The other settings and maps do not change the output mesh, so editing friction, for
    // instance, does not make it recompute.
    for (const MObject* cause : {&input, &offset, &offsetMap}) {
        const MStatus status = weftrix::attributeAffectsReporting(*cause, output, "attributeAffects");
        if (!status) {
            return status;
        }
    }
    return MS::kSuccess;
}

namespace {

Vector3 toVector3(const MPoint& point) {
    return {point.x, point.y, point.z};
}

Vector3 toVector3(const MVector& vector) {
    return {vector.x, vector.y, vector.z};
}

// A mesh without vertices or polygons: what a collider whose input cannot be read collides with.
MObject emptyMesh() {
    MFnMeshData dataFn;
    MObject data = dataFn.create();
    // Passing the data object as the last argument puts the mesh into that object instead of
    // creating a mesh node in the scene.
    MFnMesh().create(0, 0, MPointArray(), MIntArray(), MIntArray(), data);
    return data;
}

} // namespace

// Answers for `output` alone. The input's points and normals are read in world space, moved in a
// local array, and written to a separate copy, so the input's own data is left as it was.
MStatus wfCollider::compute(const MPlug& plug, MDataBlock& block) {
    if (plug != output) {
        return MS::kUnknownParameter;
    }
    MStatus status;
    const MObject inputMesh = block.inputValue(input, &status).asMesh();
    // The constructor overwrites the status of the read above it. One check is enough, because a
    // handle without a mesh cannot be attached either.
    const MFnMesh inputFn(inputMesh, &status);
    if (!status) {
        // The output must not go on holding the last good mesh, which the solver would keep colliding with;
        // the failure leaves the plug dirty, so every later read asks again.
        MGlobal::displayError("Node wfCollider cannot get value\n");
        block.outputValue(output).set(emptyMesh());
        return MS::kFailure;
    }
    const double offsetLength = block.inputValue(offset).asDouble();
    MFnMeshData dataFn;
    MObject copy = dataFn.create();
    MFnMesh copyFn;
    copyFn.copy(inputMesh, copy, &status);
    if (!status) {
        return status;
    }
    copyFn.setObject(copy);

    const unsigned vertexCount = static_cast<unsigned>(inputFn.numVertices());
    const MObject node = thisMObject();
    // The first three results are dropped: these calls are made for their effect on the node's
    // maps. The number beside each map is its fill value, 1.0 for factors and 0.0 for the priority
    // map.
    weftrix::repairedMap(node, {collisionMap, 1.0}, vertexCount);
    weftrix::repairedMap(node, {frictionMap, 1.0}, vertexCount);
    weftrix::repairedMap(node, {priorityMap, 0.0}, vertexCount);
    // The loop below indexes this array by vertex, so it needs one entry per vertex of the current
    // input.
    const MDoubleArray offsets = weftrix::repairedMap(node, {offsetMap, 1.0}, vertexCount);

    MPointArray points;
    inputFn.getPoints(points, MSpace::kWorld);
    // Normals come from the input and not from the copy, so points already moved do not bend the
    // normals of their neighbours. An `offset` of 0.3 with a map value of 0.5 gives a push of
    // 0.15.
    for (unsigned i = 0; i < vertexCount; ++i) {
        MVector normal;
        inputFn.getVertexNormal(static_cast<int>(i), false, normal, MSpace::kWorld);
        const Vector3 moved =
            weftrix::offsetPoint(toVector3(points[i]), toVector3(normal), offsetLength, offsets[i]);
        points[i] = MPoint(moved.x, moved.y, moved.z);
    }
    // World positions are stored as the copy's object-space points, so a reader of `output` gets
    // world coordinates without applying a transform.
    copyFn.setPoints(points, MSpace::kObject);
    block.outputValue(output).set(copy);
    block.setClean(plug);
    return MS::kSuccess;
}

namespace {

// Two arrows that meet tip to tip at (0, 1.5, 0), in icon units.
const MPoint kColliderIcon[] = {{0, 1.5, 0}, {1, 3, 0},  {1, 2, 0},   {2, 2, 0},  {2, 1, 0},
                                {1, 1, 0},   {1, 0, 0},  {0, 1.5, 0}, {-1, 0, 0}, {-1, 1, 0},
                                {-2, 1, 0},  {-2, 2, 0}, {-1, 2, 0},  {-1, 3, 0}, {0, 1.5, 0}};

} // namespace

// Follows the connection into `input` back to its source node instead of evaluating the mesh. With
// nothing connected, the function set gets a null object, its status fails and the box keeps its
// initial state.
MPoint wfCollider::iconOrigin() const {
    MBoundingBox box;
    MPlugArray sources;
    MPlug(thisMObject(), input).connectedTo(sources, true, false);
    MStatus status;
    // Only a DAG node has a box and a place; any other source leaves the icon about the origin.
    const MFnDagNode sourceFn(sources.length() > 0 ? sources[0].node() : MObject::kNullObj, &status);
    MDagPath path;
    if (status && sourceFn.getPath(path)) {
        // The node's box is in its own object space; the inclusive matrix carries it into world
        // space, parents included.
        box = sourceFn.boundingBox();
        box.transformUsing(path.inclusiveMatrix());
    }
    const MPoint centre = box.center();
    // Half the height above the centre is the top of the box: a box from y = 0 to y = 2 has its
    // centre at 1 and puts the icon's origin at 1 + 0.5 * 2 = 2.
    return MPoint(centre.x, centre.y + 0.5 * box.height(), centre.z);
}

void wfCollider::draw(M3dView& view, const MDagPath&, M3dView::DisplayStyle, M3dView::DisplayStatus status) {
    const MPoint origin = iconOrigin();
    const weftrix::LocatorGLScope scope(view);
    view.setDrawColor(weftrix::locatorColour(status, MColor(0.0f, 1.0f, 1.0f)));
    weftrix::drawIconStrip(kColliderIcon, origin);
}

MBoundingBox wfCollider::boundingBox() const {
    const MPoint origin = iconOrigin();
    MBoundingBox box;
    for (const MPoint& point : kColliderIcon) {
        // Uses the same icon points and origin as draw(). A change to the placement in one must be
        // made in the other, or the host may cull an icon that is still in view.
        box.expand(weftrix::placedIconPoint(point, origin));
    }
    return box;
}
