// The spring node: its anchor, its current length between its two ends, and its drawing.
#include "nodes/constraints/wfSpring.h"

#include "nodes/constraints/AttributeSteps.h"
#include "nodes/constraints/LocatorDrawing.h"
#include "nodes/constraints/LocatorIcons.h"
#include "nodes/constraints/MeshPoints.h"
#include "nodes/constraints/NodeAttributes.h"

#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnMatrixData.h>
#include <maya/MFnMesh.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MPlug.h>
#include <maya/MTransformationMatrix.h>

// Measures the distance between two ends and shows it as a line in the viewport. An end is a mesh
// vertex chosen by index, or the locator's own position when the index is -1. `compute` works in
// world space and answers for `anchorPosition` and `currentLength`; `draw` reads the same inputs
// through plugs and carries the ends into the locator's space. Both rely on `translationOf` for
// the locator's position and on `meshVertex` for the vertices.
const MTypeId wfSpring::id(0xF0013);
MObject wfSpring::inputMatrix;
MObject wfSpring::anchorPosition;
MObject wfSpring::currentLength;
MObject wfSpring::originalLength;
MObject wfSpring::inMesh1;
MObject wfSpring::inMesh2;
MObject wfSpring::vertexIndex1;
MObject wfSpring::vertexIndex2;
MObject wfSpring::restLength;
MObject wfSpring::breakLength;
MObject wfSpring::stretchStiffness;
MObject wfSpring::compressionStiffness;
MObject wfSpring::damping;
MObject wfSpring::active;
MObject wfSpring::spring;

void* wfSpring::creator() {
    return new wfSpring();
}

namespace {

// Takes the position part of the matrix alone; rotation and scale have no effect on where the
// anchor lies.
MPoint translationOf(const MMatrix& matrix) {
    return MPoint(MTransformationMatrix(matrix).getTranslation(MSpace::kWorld));
}

// Hands the creation status back through `status`, so the caller can report a failure under the
// attribute's own name.
MObject createInputMesh(const char* longName, const char* shortName, MStatus& status) {
    MFnTypedAttribute fn;
    MObject attribute = fn.create(longName, shortName, MFnData::kMesh, MObject::kNullObj, &status);
    fn.setReadable(false);
    return attribute;
}

// Starts at -1, which names no vertex, so both ends of a new spring sit at the locator.
MObject createIndex(const char* longName, const char* shortName) {
    MFnNumericAttribute fn;
    return fn.create(longName, shortName, MFnNumericData::kInt, -1.0);
}

} // namespace

MStatus wfSpring::initialize() {
    MFnMatrixAttribute matrixFn;
    inputMatrix = matrixFn.create("inputMatrix", "imat", MFnMatrixAttribute::kDouble);
    matrixFn.setReadable(false);
    anchorPosition = weftrix::createNumericOutput("anchorPosition", "apos", MFnNumericData::k3Double);
    currentLength = weftrix::createNumericOutput("currentLength", "clength", MFnNumericData::kDouble);
    originalLength = weftrix::createNumericOutput("originalLength", "olength", MFnNumericData::kDouble);
    MStatus status;
    inMesh1 = createInputMesh("inMesh1", "im1", status);
    if (!weftrix::reportCreation(status, "ERROR creating inMesh1 attribute")) {
        return status;
    }
    inMesh2 = createInputMesh("inMesh2", "im2", status);
    if (!weftrix::reportCreation(status, "ERROR creating inMesh2 attribute")) {
        return status;
    }
    vertexIndex1 = createIndex("vertexIndex1", "vi1");
    vertexIndex2 = createIndex("vertexIndex2", "vi2");
    restLength = weftrix::createNonNegativeSetting("restLength", "rl", 0.0);
    breakLength = weftrix::createNonNegativeSetting("breakLength", "brl", 0.0);
    stretchStiffness = weftrix::createNonNegativeSetting("stretchStiffness", "sts", 100.0, 1000.0);
    compressionStiffness = weftrix::createNonNegativeSetting("compressionStiffness", "css", 100.0, 1000.0);
    damping = weftrix::createNonNegativeSetting("damping", "damp", 0.0, 1.0);
    active = weftrix::createSwitch("active", "act");
    spring = weftrix::createMessageSource("spring", "spr");

    status = weftrix::addAttributesReporting({{inputMatrix, "addAttribute1"},
                                              {anchorPosition, "addAttribute2"},
                                              {currentLength, "addAttribute2"},
                                              {originalLength, "addAttribute2"},
                                              {inMesh1, "addAttribute"},
                                              {inMesh2, "addAttribute"},
                                              {vertexIndex1, "addAttribute2"},
                                              {vertexIndex2, "addAttribute2"},
                                              {restLength, "addAttribute2"},
                                              {breakLength, "addAttribute2"},
                                              {stretchStiffness, "addAttribute2"},
                                              {compressionStiffness, "addAttribute2"},
                                              {damping, "addAttribute2"},
                                              {active, "addAttribute2"},
                                              {spring, "addAttribute88"}});
    if (!status) {
        return status;
    }
    // The anchor depends on the matrix alone. The length depends on it too, since an end without a
    // vertex sits at the locator. The stiffness, damping and length settings dirty neither output,
    // because `compute` does not read them.
    attributeAffects(inputMatrix, anchorPosition);
    for (const MObject* cause : {&inMesh1, &inMesh2, &vertexIndex1, &vertexIndex2, &inputMatrix}) {
        attributeAffects(*cause, currentLength);
    }
    return MS::kSuccess;
}

MStatus wfSpring::compute(const MPlug& plug, MDataBlock& block) {
    if (plug == anchorPosition) {
        MStatus status;
        const MMatrix matrix = block.inputValue(inputMatrix, &status).asMatrix();
        if (!status) {
            return status;
        }
        const MPoint anchor = translationOf(matrix);
        block.outputValue(anchorPosition).set3Double(anchor.x, anchor.y, anchor.z);
        block.setClean(plug);
        return MS::kSuccess;
    }
    // With the locator at the origin, `vertexIndex1` naming a vertex at (3, 4, 0) and
    // `vertexIndex2` at -1, the ends are (3, 4, 0) and (0, 0, 0) and the length is 5. With both
    // indices at -1 the ends coincide and the length is 0.
    if (plug == currentLength) {
        const int index1 = block.inputValue(vertexIndex1).asInt();
        const int index2 = block.inputValue(vertexIndex2).asInt();
        const MObject mesh1 = block.inputValue(inMesh1).asMesh();
        const MObject mesh2 = block.inputValue(inMesh2).asMesh();
        // An end that names no vertex of its mesh stays at the locator's position.
        MPoint end1 = translationOf(block.inputValue(inputMatrix).asMatrix());
        // Copied before `meshVertex` can move `end1`; taken later, the second end would fall back
        // to the first vertex instead of the locator.
        MPoint end2 = end1;
        weftrix::meshVertex(mesh1, index1, end1);
        weftrix::meshVertex(mesh2, index2, end2);
        block.outputValue(currentLength).setDouble(end1.distanceTo(end2));
        block.setClean(plug);
        return MS::kSuccess;
    }
    return MS::kUnknownParameter;
}

namespace {

// One end as `draw` needs it. `vertex` is meaningful only when `index` lies from 0 up to, but not
// including, `vertexCount`.
struct SpringEnd {
    int index = -1;
    int vertexCount = 0;
    MPoint vertex;
};

// Reads an end through plugs, since `draw` has no data block.
SpringEnd readEnd(const MObject& node, const MObject& meshAttribute, const MObject& indexAttribute) {
    SpringEnd end;
    const MObject mesh = MPlug(node, meshAttribute).asMObject();
    end.index = MPlug(node, indexAttribute).asInt();
    MStatus status;
    const MFnMesh meshFn(mesh, &status);
    // Without a usable mesh the count is 0. An index of -1 still passes the test `index <
    // vertexCount` in `draw`, while an index of 0 or more does not, so an end that asks for a
    // vertex of a missing mesh suppresses the line.
    end.vertexCount = status ? meshFn.numVertices() : 0;
    weftrix::meshVertex(mesh, end.index, end.vertex);
    return end;
}

} // namespace

void wfSpring::draw(M3dView& view, const MDagPath&, M3dView::DisplayStyle, M3dView::DisplayStatus status) {
    const MObject node = thisMObject();
    const SpringEnd end1 = readEnd(node, inMesh1, vertexIndex1);
    const SpringEnd end2 = readEnd(node, inMesh2, vertexIndex2);
    const MMatrix matrix = MFnMatrixData(MPlug(node, inputMatrix).asMObject()).matrix();
    // Reading this plug brings the anchor up to date. Taking the matrix's translation away from it
    // leaves the origin of the locator's space, which is where the icon is drawn and where an end
    // without a vertex belongs.
    const MPlug anchorPlug(node, anchorPosition);
    const MPoint anchor = MPoint(anchorPlug.child(0).asDouble(), anchorPlug.child(1).asDouble(),
                                 anchorPlug.child(2).asDouble()) -
                          MVector(translationOf(matrix));

    const weftrix::LocatorGLScope scope(view);
    view.setDrawColor(weftrix::locatorColour(status, MColor(1.0f, 0.0f, 1.0f)));
    // Drawn ahead of the test below, so a spring without a line can still be seen and picked out
    // by its icon.
    weftrix::drawIconStrip(weftrix::springIcon(), MPoint::origin);
    // Only a spring with at least one vertex end, and no end past its mesh, has a line to show.
    const bool drawable = end1.index < end1.vertexCount && end2.index < end2.vertexCount &&
                          (end1.index >= 0 || end2.index >= 0);
    // Stricter than `compute`: an index past its mesh hides the line here, while the length treats
    // that end as the locator's position.
    if (!drawable) {
        return;
    }
    // Vertices are in world space but drawing happens under the locator's transform, so they are
    // multiplied by its inverse. With a pure translation of (10, 0, 0), a vertex at (13, 4, 0)
    // becomes (3, 4, 0). The anchor is already in locator space and must not go through this step.
    const MMatrix toLocator = matrix.inverse();
    const MPoint line[] = {end1.index >= 0 ? end1.vertex * toLocator : anchor,
                           end2.index >= 0 ? end2.vertex * toLocator : anchor};
    weftrix::drawLines(line);
}
