// The field filter node: the filtered field, the mesh passed through and the drawing of the listed vertices.
#include "nodes/constraints/wfFieldFilter.h"

#include "nodes/constraints/AttributeSteps.h"
#include "nodes/constraints/FieldFilter.h"
#include "nodes/constraints/LocatorDrawing.h"
#include "nodes/constraints/LocatorIcons.h"
#include "nodes/constraints/NodeAttributes.h"

#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnDoubleArrayData.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnVectorArrayData.h>
#include <maya/MPlug.h>

#include <vector>

// Filters a per-vertex vector field down to listed vertices and hands its mesh on unchanged.
// compute() sends a request to one of two independent paths: computeOutputField() gathers the
// field, mesh, vertex list, weights and switches, converts them to plain vectors and spans, and
// leaves the filtering to weftrix::filterField(); computeOutMesh() copies the mesh. draw() works
// from the node's plugs and shows the listed vertices while the node is selected. Weights are
// matched to the field's length, and the output field has as many vectors as the input field.
const MTypeId wfFieldFilter::id(0xF0011);
MObject wfFieldFilter::inMesh;
MObject wfFieldFilter::outMesh;
MObject wfFieldFilter::multiplier;
MObject wfFieldFilter::weightMap;
MObject wfFieldFilter::vertexIndices;
MObject wfFieldFilter::active;
MObject wfFieldFilter::positiveSide;
MObject wfFieldFilter::negativeSide;
MObject wfFieldFilter::inputField;
MObject wfFieldFilter::outputField;

void* wfFieldFilter::creator() {
    return new wfFieldFilter();
}

namespace {

// A hidden typed attribute that is only an input (not readable) or only an output (not writable).
MObject createHidden(const char* longName, const char* shortName, MFnData::Type type, bool isInput,
                     MStatus* status = nullptr) {
    MFnTypedAttribute fn;
    // The status pointer may be null, in which case a failed creation goes unreported here; the
    // two field attributes pass one so that initialize() can check it.
    MObject attribute = fn.create(longName, shortName, type, MObject::kNullObj, status);
    fn.setHidden(true);
    if (isInput) {
        fn.setReadable(false);
    } else {
        fn.setWritable(false);
    }
    return attribute;
}

} // namespace

// Adds the attributes in groups and stops at the first reported failure. The dependencies are
// declared last, since both ends of attributeAffects() must already be on the node.
MStatus wfFieldFilter::initialize() {
    inMesh = createHidden("inMesh", "inm", MFnData::kMesh, true);
    outMesh = createHidden("outMesh", "outm", MFnData::kMesh, false);
    MFnNumericAttribute numericFn;
    multiplier = numericFn.create("multiplier", "mpr", MFnNumericData::kDouble, 1.0);
    numericFn.setStorable(true);
    numericFn.setSoftMin(0.0);
    numericFn.setSoftMax(1.0);
    MFnTypedAttribute typedFn;
    weightMap = typedFn.create("weightMap", "wmap", MFnData::kDoubleArray);
    typedFn.setStorable(true);
    typedFn.setHidden(true);
    vertexIndices = typedFn.create("vertexIndices", "vind", MFnData::kIntArray);
    typedFn.setHidden(true);
    active = weftrix::createSwitch("active", "act");
    positiveSide = weftrix::createSwitch("positiveSide", "ps");
    negativeSide = weftrix::createSwitch("negativeSide", "ns");
    MStatus status = weftrix::addAttributesReporting({{inMesh, "addAttribute1"},
                                                      {outMesh, "addAttribute1"},
                                                      {multiplier, "addAttribute1"},
                                                      {weightMap, "addAttribute1"},
                                                      {vertexIndices, "addAttribute1"},
                                                      {active, "addAttribute2"},
                                                      {positiveSide, "addAttribute2"},
                                                      {negativeSide, "addAttribute2"}});
    if (!status) {
        return status;
    }
    inputField = createHidden("inputField", "in", MFnData::kVectorArray, true, &status);
    // The || stops at a failed creation, so the attribute is added only once it exists. Either way
    // `status` holds the failure that is returned.
    if (!weftrix::reportCreation(status, "ERROR creating inputField attribute") ||
        !(status = weftrix::addAttributeReporting(inputField, "addAttribute3"))) {
        return status;
    }
    outputField = createHidden("outputField", "out", MFnData::kVectorArray, false, &status);
    if (!weftrix::reportCreation(status, "ERROR creating outputField attribute") ||
        !(status = weftrix::addAttributeReporting(outputField, "addAttribute4"))) {
        return status;
    }
    // A repainted weight map or a new mesh changes the field too, so both mark it for recomputing.
    for (const MObject* cause : {&active, &vertexIndices, &inputField, &positiveSide, &negativeSide,
                                 &multiplier, &weightMap, &inMesh}) {
        attributeAffects(*cause, outputField);
    }
    // The passed-through mesh depends on the input mesh alone; switches, weights and the field
    // leave it clean.
    attributeAffects(inMesh, outMesh);
    return MS::kSuccess;
}

MStatus wfFieldFilter::compute(const MPlug& plug, MDataBlock& block) {
    if (plug == outputField) {
        return computeOutputField(block);
    }
    if (plug == outMesh) {
        return computeOutMesh(block);
    }
    return MS::kUnknownParameter;
}

namespace {

std::vector<Vector3> toVectors(const MVectorArray& vectors) {
    std::vector<Vector3> result(vectors.length());
    for (unsigned i = 0; i < vectors.length(); ++i) {
        result[i] = {vectors[i].x, vectors[i].y, vectors[i].z};
    }
    return result;
}

// The object-space normal at each listed vertex; a vertex the mesh lacks has none (zero).
std::vector<Vector3> listedNormals(const MFnMesh& mesh, const MIntArray& indices) {
    // Entries follow the order of the list, not the vertex ids: for indices {7, 2}, normals[0]
    // belongs to vertex 7 and normals[1] to vertex 2.
    std::vector<Vector3> normals(indices.length());
    for (unsigned i = 0; i < indices.length(); ++i) {
        MVector normal;
        // The status doubles as the range check: an index the mesh rejects skips the assignment,
        // and its entry keeps the initial value.
        if (mesh.getVertexNormal(indices[i], false, normal, MSpace::kObject)) {
            normals[i] = {normal.x, normal.y, normal.z};
        }
    }
    return normals;
}

// The weight map with one value per field vector: a map of any other length is replaced by ones on the node.
MDoubleArray weightsFor(MDataBlock& block, unsigned fieldLength) {
    MDoubleArray weights = MFnDoubleArrayData(block.inputValue(wfFieldFilter::weightMap).data()).array();
    // The map is replaced whole, not padded or cut: with 4 field vectors and a map of 3 weights,
    // the result is four ones and the 3 old weights are gone. An empty map is filled the same way.
    if (weights.length() != fieldLength) {
        weights = MDoubleArray(fieldLength, 1.0);
        // Storing the ones as well as returning them means the next evaluation finds a map of the
        // right length.
        block.outputValue(wfFieldFilter::weightMap).set(MFnDoubleArrayData().create(weights));
    }
    return weights;
}

} // namespace

// Reads and checks the inputs before writing anything, so a failed read returns with the output
// field untouched and not marked clean. The vertex list is checked even when the node is inactive.
MStatus wfFieldFilter::computeOutputField(MDataBlock& block) {
    MStatus fieldStatus;
    MStatus meshStatus;
    MStatus positiveStatus;
    MStatus negativeStatus;
    // The same status goes to the read and to the function set around it. The function set writes
    // last, so a handle that holds no vector array is reported as a failure too.
    const MVectorArray field =
        MFnVectorArrayData(block.inputValue(inputField, &fieldStatus).data(), &fieldStatus).array();
    const MFnMesh mesh(block.inputValue(inMesh, &meshStatus).asMesh(), &meshStatus);
    weftrix::FieldFilterSettings settings;
    settings.positiveSide = block.inputValue(positiveSide, &positiveStatus).asBool();
    settings.negativeSide = block.inputValue(negativeSide, &negativeStatus).asBool();
    if (!fieldStatus || !meshStatus || !positiveStatus || !negativeStatus) {
        return MS::kFailure;
    }
    const unsigned fieldLength = field.length();
    MStatus indicesStatus;
    MStatus activeStatus;
    const MIntArray indices =
        MFnIntArrayData(block.inputValue(vertexIndices, &indicesStatus).data(), &indicesStatus).array();
    const bool isActive = block.inputValue(active, &activeStatus).asBool();
    if (!indicesStatus || !activeStatus) {
        return MS::kFailure;
    }
    // Starts as one zero vector per field vector. An inactive node outputs exactly this, so a
    // reader that indexes by vertex still finds the full length.
    std::vector<Vector3> filtered(fieldLength);
    if (isActive) {
        // The multiplier and weights are read only for an active node, so an inactive one never
        // has its weight map replaced.
        settings.multiplier = block.inputValue(multiplier).asDouble();
        const MDoubleArray weights = weightsFor(block, fieldLength);
        // Normals matter only when one side is chosen and the other is not. With both switches
        // equal an empty list is passed, so filterField() must not index the normals in that case.
        const bool needsNormals = settings.positiveSide != settings.negativeSide;
        const std::vector<Vector3> normals =
            needsNormals ? listedNormals(mesh, indices) : std::vector<Vector3>();
        const std::vector<Vector3> input = toVectors(field);
        // The spans view the Maya arrays without copying them, so `indices` and `weights` must
        // outlive this call. `filtered` already has its final length and is filled in place.
        weftrix::filterField(input, std::span<const int>(indices.begin(), indices.end()), normals,
                             std::span<const double>(weights.begin(), weights.end()), settings, filtered);
    }
    // Back to Maya's own array type, which is what the output attribute's data object takes.
    MVectorArray result(fieldLength);
    for (unsigned i = 0; i < fieldLength; ++i) {
        result[i] = MVector(filtered[i].x, filtered[i].y, filtered[i].z);
    }
    block.outputValue(outputField).set(MFnVectorArrayData().create(result));
    block.setClean(outputField);
    return MS::kSuccess;
}

// Gives the output its own mesh data, so it does not share an object with the input.
MStatus wfFieldFilter::computeOutMesh(MDataBlock& block) {
    MStatus status;
    const MObject mesh = block.inputValue(inMesh, &status).asMesh();
    if (!status) {
        return status;
    }
    MFnMeshData dataFn;
    MObject copy = dataFn.create();
    // Copying into the data object keeps the new mesh inside the data block; without that owner
    // Maya would create a mesh node in the scene.
    MFnMesh().copy(mesh, copy, &status);
    if (!status) {
        return status;
    }
    block.outputValue(outMesh).set(copy);
    block.setClean(outMesh);
    return MS::kSuccess;
}

void wfFieldFilter::draw(M3dView& view, const MDagPath&, M3dView::DisplayStyle,
                         M3dView::DisplayStatus status) {
    const MObject node = thisMObject();
    MStatus meshStatus;
    // There is no data block while drawing, so the inputs are read through plugs, which brings
    // them up to date if they are dirty.
    const MFnMesh mesh(MPlug(node, inMesh).asMObject(), &meshStatus);
    const MIntArray indices = MFnIntArrayData(MPlug(node, vertexIndices).asMObject()).array();
    // A listed index that the mesh does not have stands at the origin.
    std::vector<MPoint> listed(indices.length(), MPoint::origin);
    for (unsigned i = 0; i < indices.length(); ++i) {
        // meshStatus is tested first so that numVertices() is not asked of a function set without
        // a mesh. On a mesh of 8 vertices, indices 0 to 7 pass, while -1 and 8 keep the origin.
        if (meshStatus && indices[i] >= 0 && indices[i] < mesh.numVertices()) {
            mesh.getPoint(indices[i], listed[i], MSpace::kObject);
        }
    }
    const weftrix::LocatorGLScope scope(view);
    // The listed points appear only for a selected node; otherwise the icon alone is drawn, in
    // dark grey.
    if (weftrix::isActiveOrLead(status)) {
        view.setDrawColor(MColor(1.0f, 1.0f, 0.0f));
        weftrix::drawPoints(listed);
    } else {
        view.setDrawColor(MColor(0.2f, 0.2f, 0.2f));
    }
    // The icon marks the first vertex in the list, so reordering the list moves it. An empty list
    // puts it at the origin.
    weftrix::drawIconStrip(weftrix::markerIcon(), listed.empty() ? MPoint::origin : listed[0]);
}
