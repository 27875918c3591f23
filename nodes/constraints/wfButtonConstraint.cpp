// The button constraint node: its binding to a triangle, the frame it outputs and its drawing.
#include "nodes/constraints/wfButtonConstraint.h"

#include "nodes/constraints/PointVectors.h"

#include "nodes/constraints/AttributeSteps.h"
#include "nodes/constraints/ButtonFrame.h"
#include "nodes/constraints/ConstraintDrawing.h"
#include "nodes/constraints/LocatorDrawing.h"
#include "nodes/constraints/LocatorIcons.h"
#include "nodes/constraints/StaticTriangleCopy.h"

#include <maya/MAngle.h>
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MDistance.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnMesh.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MTransformationMatrix.h>
#include <maya/MVectorArray.h>

// Ties a frame to one triangle of a mesh and outputs its position and rotation. The first
// computation finds the triangle closest to the input position and, in the normal context, keeps
// its three vertex ids on the node; later ones read those ids and skip the search, so the frame
// follows the same triangle as the mesh deforms. The search and the corner positions both use
// world space. Positions are converted from display units on the way in, and positions and angles
// to display units on the way out.
const MTypeId wfButtonConstraint::id(0xF0018);
MObject wfButtonConstraint::inputMesh;
MObject wfButtonConstraint::inputPosition;
MObject wfButtonConstraint::vertexIndex1;
MObject wfButtonConstraint::vertexIndex2;
MObject wfButtonConstraint::vertexIndex3;
MObject wfButtonConstraint::referenceEdge;
MObject wfButtonConstraint::outTranslate;
MObject wfButtonConstraint::outRotate;

void* wfButtonConstraint::creator() {
    return new wfButtonConstraint();
}

namespace {

// Gives the hidden numeric attributes one common form. They stay writable, including the two
// outputs.
MObject createHidden(const char* longName, const char* shortName, MFnNumericData::Type type, double value) {
    MFnNumericAttribute fn;
    MObject attribute = fn.create(longName, shortName, type, value);
    fn.setHidden(true);
    return attribute;
}

// Addresses rather than copies, because the attributes are still null objects when this table is
// built and are filled in by initialize. Entry k belongs to corner k.
const MObject* const kVertexIndices[3] = {
    &wfButtonConstraint::vertexIndex1, &wfButtonConstraint::vertexIndex2, &wfButtonConstraint::vertexIndex3};

} // namespace

MStatus wfButtonConstraint::initialize() {
    MStatus status;
    MFnTypedAttribute meshFn;
    inputMesh = meshFn.create("inputMesh", "inmesh", MFnData::kMesh, MObject::kNullObj, &status);
    if (!weftrix::reportCreation(status, "ERROR creating cSimulator curve attribute")) {
        return status;
    }
    meshFn.setReadable(false);
    meshFn.setHidden(true);
    inputPosition = createHidden("inputPosition", "inpos", MFnNumericData::k3Double, 0.0);
    // -1 stands for not bound yet; 0 would not do, as it is a real vertex.
    vertexIndex1 = createHidden("vertexIndex1", "v1", MFnNumericData::kInt, -1.0);
    vertexIndex2 = createHidden("vertexIndex2", "v2", MFnNumericData::kInt, -1.0);
    vertexIndex3 = createHidden("vertexIndex3", "v3", MFnNumericData::kInt, -1.0);
    MFnEnumAttribute edgeFn;
    // The field values are cast to ReferenceEdge in compute, so the two must keep the same
    // numbering.
    referenceEdge = edgeFn.create("referenceEdge", "re", 0);
    edgeFn.addField("first", 0);
    edgeFn.addField("second", 1);
    edgeFn.addField("third", 2);
    outTranslate = createHidden("outTranslate", "outTr", MFnNumericData::k3Double, 0.0);
    outRotate = createHidden("outRotate", "outRo", MFnNumericData::k3Double, 0.0);
    status = weftrix::addAttributesReporting({{inputMesh, "addAttribute1"},
                                              {inputPosition, "addAttribute1"},
                                              {vertexIndex1, "addAttribute1"},
                                              {vertexIndex2, "addAttribute1"},
                                              {vertexIndex3, "addAttribute1"},
                                              {referenceEdge, "addAttribute1"},
                                              {outTranslate, "addAttribute1"},
                                              {outRotate, "addAttribute1"}});
    if (!status) {
        return status;
    }
    // The vertex ids and the input position are not causes. Storing the ids during a computation
    // therefore does not make the outputs dirty again.
    attributeAffects(inputMesh, outTranslate);
    attributeAffects(inputMesh, outRotate);
    // The choice of edge marks only the rotation dirty.
    attributeAffects(referenceEdge, outRotate);
    return MS::kSuccess;
}

// Either output leads through the same steps and both values are written, since they come from one
// frame.
MStatus wfButtonConstraint::compute(const MPlug& plug, MDataBlock& data) {
    if (plug != outTranslate && plug != outRotate) {
        return MS::kUnknownParameter;
    }
    int ids[3];
    MStatus status;
    for (int k = 0; k < 3; ++k) {
        ids[k] = data.inputValue(*kVertexIndices[k], &status).asInt();
        if (!status) {
            return MS::kFailure;
        }
    }
    const MObject mesh = data.inputValue(inputMesh, &status).asMesh();
    // Data that holds no mesh is turned away here, before any binding is tried.
    const MFnMesh meshFn(mesh, &status);
    if (!status) {
        return MS::kFailure;
    }
    // One negative id is enough to replace all three: 4, -1, 7 is searched anew as a whole, since
    // corners of different triangles must not be mixed.
    if (ids[0] < 0 || ids[1] < 0 || ids[2] < 0) {
        status = bind(data, mesh, ids);
        if (!status) {
            return status;
        }
    }
    const int vertexCount = meshFn.numVertices();
    MPoint corners[3];
    for (int k = 0; k < 3; ++k) {
        // Kept ids may come from a mesh with more vertices: id 120 fails on a mesh of 100.
        // Negative ids cannot reach this test, as bind has replaced them.
        if (ids[k] >= vertexCount) {
            MGlobal::displayError(name() + ": illegal vertex indices");
            return MS::kFailure;
        }
        meshFn.getPoint(ids[k], corners[k], MSpace::kWorld);
    }
    const auto edge = static_cast<weftrix::ReferenceEdge>(data.inputValue(referenceEdge).asShort());
    const weftrix::ButtonFrame frame = weftrix::buttonFrame(
        weftrix::toVector3(corners[0]), weftrix::toVector3(corners[1]), weftrix::toVector3(corners[2]), edge);
    // These zeros are the result when the frame has no orientation; the translation is still
    // written.
    double angles[3] = {0.0, 0.0, 0.0};
    if (frame.oriented) {
        // Starts as the identity, so filling the upper 3 by 3 part leaves no translation. Each
        // axis is a row, as the host multiplies row vectors from the left.
        MMatrix rotation;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                rotation[row][column] = frame.axes[row][column];
            }
        }
        MTransformationMatrix::RotationOrder order;
        MTransformationMatrix(rotation).getRotation(angles, order);
    }
    const Vector3& centroid = frame.centroid;
    // The outputs are plain numbers without a unit, so they are given in display units: a centroid
    // at 250 cm reads 2.5 when the display unit is metres.
    data.outputValue(outTranslate)
        .set3Double(MDistance::internalToUI(centroid.x), MDistance::internalToUI(centroid.y),
                    MDistance::internalToUI(centroid.z));
    // The angles are in radians up to here; half of pi becomes 90 when the display unit is
    // degrees.
    data.outputValue(outRotate).set3Double(MAngle::internalToUI(angles[0]), MAngle::internalToUI(angles[1]),
                                           MAngle::internalToUI(angles[2]));
    return data.setClean(plug);
}

// Fills all three ids from the triangle closest to the input position, or leaves them unchanged on
// failure. The caller goes on with the ids in the array, whether or not they were also kept on the
// node.
MStatus wfButtonConstraint::bind(MDataBlock& data, const MObject& mesh, int ids[3]) const {
    MStatus status;
    const double3& position = data.inputValue(inputPosition, &status).asDouble3();
    if (!status) {
        return MS::kFailure;
    }
    // The reverse of the conversion applied to outTranslate: the search needs internal units, like
    // the mesh points.
    const MPoint near(MDistance::uiToInternal(position[0]), MDistance::uiToInternal(position[1]),
                      MDistance::uiToInternal(position[2]));
    // World space, matching the corners that compute reads with these ids.
    const MObject triangles = weftrix::makeStaticTriangleCopy(mesh, MSpace::kWorld, &status);
    if (!status) {
        MGlobal::displayError(name() + ": static triangulation failed");
        return MS::kFailure;
    }
    weftrix::SurfaceBinding surface;
    if (!weftrix::bindToClosestPoint(MFnMesh(triangles), near, surface)) {
        MGlobal::displayError(name() + ": getClosestPoint  failed");
        return MS::kFailure;
    }
    // Only the normal context keeps the binding: an evaluation at another time binds for itself.
    const bool keep = data.context().isNormal();
    for (int k = 0; k < 3; ++k) {
        ids[k] = surface.vertexIds[k];
        if (keep) {
            // Written to the attributes that compute reads first, so the next computation finds no
            // negative id and does not search.
            data.outputValue(*kVertexIndices[k]).setInt(ids[k]);
        }
    }
    return MS::kSuccess;
}

// Passes an empty point array, and the icon is placed at the anchor handed to the callback. The
// bound triangle plays no part in these arguments.
void wfButtonConstraint::draw(M3dView& view, const MDagPath&, M3dView::DisplayStyle,
                              M3dView::DisplayStatus status) {
    // The button draws no points: its icon stands at the locator's own origin.
    weftrix::drawConstraintLocator(
        view, status, MColor(1.0f, 0.0f, 1.0f), MVectorArray(),
        [](const MPoint& anchor) { weftrix::drawIconStrip(weftrix::markerIcon(), anchor); });
}
