// The command that tells whether a named mesh is made of triangles only.
#include "plugin/wfIsTriangular.h"

#include <maya/MDagPath.h>
#include <maya/MFnMesh.h>
#include <maya/MSelectionList.h>

namespace {

// Sets the result to 0 as well as showing the error, so only the returned status separates a
// refusal from a mesh that is not triangular.
MStatus refuse(const char* text) {
    MPxCommand::setResult(0);
    MPxCommand::displayError(text);
    return MS::kFailure;
}

} // namespace

void* wfIsTriangular::creator() {
    return new wfIsTriangular();
}

MStatus wfIsTriangular::doIt(const MArgList& arguments) {
    if (arguments.length() == 0) {
        return refuse("specify a polygon name");
    }
    MStatus status;
    const MString name = arguments.asString(0, &status);
    if (!status) {
        return refuse("Invalid arg");
    }
    MSelectionList list;
    MDagPath path;
    // An unmatched name fails in add, a node outside the DAG in getDagPath; both get the same
    // message. Only the first match is examined.
    if (!list.add(name) || !list.getDagPath(0, path)) {
        return refuse("Not a dag path");
    }
    const MFnMesh mesh(path, &status);
    if (!status) {
        return refuse("Not a mesh");
    }
    // Stops at the first polygon that is not a triangle: corner counts 3, 4, 3 end at the second.
    for (int polygon = 0; polygon < mesh.numPolygons(); ++polygon) {
        if (mesh.polygonVertexCount(polygon) != 3) {
            setResult(0);
            return MS::kSuccess;
        }
    }
    setResult(1);
    return MS::kSuccess;
}
