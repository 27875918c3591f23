// The goal constraint node: its goal mesh, the repair of its maps and its drawing.
#include "nodes/constraints/wfGoalConstraint.h"

#include "nodes/constraints/AttributeSteps.h"
#include "nodes/constraints/LocatorDrawing.h"
#include "nodes/constraints/LocatorIcons.h"
#include "nodes/constraints/MeshPoints.h"
#include "nodes/constraints/NodeAttributes.h"

#include <maya/MBoundingBox.h>
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnDoubleArrayData.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>

#include <vector>

// Moves a goal mesh by a matrix and publishes the result for a cloth with the same number of
// vertices. compute() checks the goal against the cloth, resizes the three factor maps to the
// cloth's vertex count, and then transforms a copy of the goal into `outputGoalMesh`. The
// strength, damping and force limit settings are only held here: compute() does not read them, and
// it touches their maps just to keep the lengths right. draw() reads the output plug, so what it
// shows is the transformed goal.
const MTypeId wfGoalConstraint::id(0xF0010);
MObject wfGoalConstraint::active;
MObject wfGoalConstraint::goal;
MObject wfGoalConstraint::inputGoalMesh;
MObject wfGoalConstraint::inputMatrix;
MObject wfGoalConstraint::clothMesh;
MObject wfGoalConstraint::outputGoalMesh;
MObject wfGoalConstraint::matchingMethod;
MObject wfGoalConstraint::attractionMethod;
MObject wfGoalConstraint::strength;
MObject wfGoalConstraint::strengthMap;
MObject wfGoalConstraint::damping;
MObject wfGoalConstraint::dampingMap;
MObject wfGoalConstraint::enableForceLimit;
MObject wfGoalConstraint::forceLimit;
MObject wfGoalConstraint::forceLimitMap;

void* wfGoalConstraint::creator() {
    return new wfGoalConstraint();
}

namespace {

// The mesh attributes made here are inputs only: not being readable, they cannot be the source of
// a connection.
MObject createMesh(const char* longName, const char* shortName) {
    MFnTypedAttribute fn;
    MObject attribute = fn.create(longName, shortName, MFnData::kMesh);
    fn.setReadable(false);
    return attribute;
}

// A per-vertex factor map, empty until the first evaluation fills it with 1.0.
MObject createMap(const char* longName, const char* shortName) {
    MFnTypedAttribute fn;
    // The empty array as default gives the map a data object from the start, so repairMap() can
    // read a length of 0 from it and see that it needs filling.
    MObject attribute = fn.create(longName, shortName, MFnData::kDoubleArray, MFnDoubleArrayData().create());
    fn.setHidden(true);
    return attribute;
}

// Fields are numbered from 0 in list order and the first is the default, so `attractionMethod` has
// "Vertex Spring" = 0, "Wind Control" = 1 and "Constraint" = 2. Scenes store the number, so a new
// field belongs at the end of the list.
MObject createEnum(const char* longName, const char* shortName, std::initializer_list<const char*> fields) {
    MFnEnumAttribute fn;
    MObject attribute = fn.create(longName, shortName, 0);
    short value = 0;
    for (const char* field : fields) {
        fn.addField(field, value++);
    }
    return attribute;
}

} // namespace

MStatus wfGoalConstraint::initialize() {
    active = weftrix::createSwitch("active", "act");
    MFnMessageAttribute goalFn;
    // A message attribute carries no value; it serves to record a connection.
    goal = goalFn.create("goal", "goal");
    inputGoalMesh = createMesh("inputGoalMesh", "inGoal");
    MFnMatrixAttribute matrixFn;
    inputMatrix = matrixFn.create("inputMatrix", "imat", MFnMatrixAttribute::kDouble);
    matrixFn.setReadable(false);
    clothMesh = createMesh("clothMesh", "inCloth");
    MFnTypedAttribute outputFn;
    outputGoalMesh = outputFn.create("outputGoalMesh", "outGoal", MFnData::kMesh);
    outputFn.setWritable(false);
    matchingMethod = createEnum("matchingMethod", "matm", {"Component Order"});
    attractionMethod =
        createEnum("attractionMethod", "attm", {"Vertex Spring", "Wind Control", "Constraint"});
    // Creation leaves an enum non-keyable, and this makes the attraction method animatable. The
    // matching method, with its single choice, stays as created.
    MFnEnumAttribute(attractionMethod).setKeyable(true);
    strength = weftrix::createNonNegativeSetting("strength", "K", 1.0, 1.0);
    strengthMap = createMap("strengthMap", "Kmap");
    damping = weftrix::createNonNegativeSetting("damping", "Kd", 0.0, 1.0);
    dampingMap = createMap("dampingMap", "Kdmap");
    enableForceLimit = weftrix::createSwitch("enableForceLimit", "efl", false);
    forceLimit = weftrix::createNonNegativeSetting("forceLimit", "gflimit", 1.0, 10.0);
    forceLimitMap = createMap("forceLimitMap", "lmap");

    MStatus status = weftrix::addAttributesReporting({{active, "addAttribute2"},
                                                      {goal, "addAttribute8"},
                                                      {inputGoalMesh, "addAttribute1"},
                                                      {inputMatrix, "addAttribute1"},
                                                      {clothMesh, "addAttribute1"},
                                                      {outputGoalMesh, "addAttribute1"}});
    // The settings without a text of their own are added without a check.
    const auto addSettings = [](std::initializer_list<const MObject*> settings) {
        for (const MObject* setting : settings) {
            addAttribute(*setting);
        }
    };
    // Each later group is added only while the status is good, so the first failure skips the rest
    // and is the one returned below.
    if (status) {
        addSettings({&matchingMethod, &attractionMethod, &strength});
        status = weftrix::addAttributeReporting(strengthMap, "addAttribute1");
    }
    if (status) {
        addSettings({&damping});
        status = weftrix::addAttributeReporting(dampingMap, "addAttribute1");
    }
    if (status) {
        addSettings({&enableForceLimit, &forceLimit});
        status = weftrix::addAttributeReporting(forceLimitMap, "addAttribute1");
    }
    if (!status) {
        return status;
    }
    // The points of the output come from the goal mesh and the matrix, so these two are declared
    // as its causes.
    attributeAffects(inputGoalMesh, outputGoalMesh);
    attributeAffects(inputMatrix, outputGoalMesh);
    return MS::kSuccess;
}

namespace {

// Replaces a map whose length is not the cloth's vertex count by one of 1.0 per vertex.
void repairMap(MDataBlock& data, const MObject& map, unsigned vertexCount) {
    const MFnDoubleArrayData values(data.inputValue(map).data());
    // The old values are dropped, not resampled: a map of 80 entries on a cloth of 100 vertices
    // becomes 100 entries of 1.0. A map of the right length is left alone, whatever its values.
    if (values.length() != vertexCount) {
        data.outputValue(map).set(MFnDoubleArrayData().create(MDoubleArray(vertexCount, 1.0)));
    }
}

} // namespace

// The order matters: both meshes are validated, then the maps are repaired, and the output is
// written last. An early return therefore leaves the output mesh as it was.
MStatus wfGoalConstraint::compute(const MPlug& plug, MDataBlock& data) {
    if (plug != outputGoalMesh) {
        return MS::kUnknownParameter;
    }
    MStatus goalStatus;
    MStatus clothStatus;
    const MObject goalMesh = data.inputValue(inputGoalMesh).asMesh();
    const MFnMesh goalFn(goalMesh, &goalStatus);
    const MFnMesh clothFn(data.inputValue(clothMesh).asMesh(), &clothStatus);
    if (!goalStatus || !clothStatus) {
        return MS::kFailure;
    }
    const int vertexCount = clothFn.numVertices();
    // Goal and cloth vertices are paired by index, so the counts must agree; this does not compare
    // the polygons. The test precedes the map repair, so a mismatched goal does not cost the node
    // its painted maps.
    if (goalFn.numVertices() != vertexCount) {
        MGlobal::displayError("Goal mesh doesn't match the cloth mesh");
        return MS::kFailure;
    }
    for (const MObject* map : {&strengthMap, &dampingMap, &forceLimitMap}) {
        repairMap(data, *map, static_cast<unsigned>(vertexCount));
    }
    const MMatrix matrix = data.inputValue(inputMatrix).asMatrix();
    MFnMeshData dataFn;
    const MObject moved = dataFn.create();
    MFnMesh movedFn;
    // The points are changed on a copy because goalMesh belongs to the input, and other readers of
    // that data would see the move.
    movedFn.copy(goalMesh, moved);
    MPointArray points;
    movedFn.getPoints(points, MSpace::kObject);
    // Points are row vectors multiplied from the left, so a translation sits in the matrix's last
    // row: (5, 0, 0) there takes (1, 2, 3) to (6, 2, 3). A result of (2, 4, 6) with w = 2 is
    // stored as (1, 2, 3).
    for (MPoint& point : points) {
        // A matrix with a projective part leaves w other than 1: the stored point is the one it stands for.
        point = (point * matrix).cartesianize();
    }
    movedFn.setPoints(points, MSpace::kObject);
    data.outputValue(outputGoalMesh).set(moved);
    // Marked clean only after the new mesh is in place; the status of that step becomes the result
    // of the evaluation.
    return data.setClean(outputGoalMesh);
}

void wfGoalConstraint::draw(M3dView& view, const MDagPath&, M3dView::DisplayStyle,
                            M3dView::DisplayStatus status) {
    // Reading the plug evaluates the output if it is dirty, so drawing can trigger compute(). The
    // points already include the input matrix.
    const MPointArray points = weftrix::meshPoints(MPlug(thisMObject(), outputGoalMesh).asMObject());
    MBoundingBox box;
    for (const MPoint& point : points) {
        box.expand(point);
    }
    // The icon stands at the goal's upper corner, or at the origin for a goal without vertices.
    const MPoint anchor = points.length() > 0 ? box.max() : MPoint::origin;
    const weftrix::LocatorGLScope scope(view);
    view.setDrawColor(weftrix::locatorColour(status, MColor(1.0f, 0.0f, 1.0f)));
    // The goal's points are drawn whatever the display status; only the colour depends on it.
    weftrix::drawPoints(std::vector<MPoint>(points.begin(), points.end()));
    weftrix::drawIconStrip(weftrix::markerIcon(), anchor);
}
