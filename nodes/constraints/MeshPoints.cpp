// Vertex positions of mesh data, read with a check that the vertex exists.
#include "nodes/constraints/MeshPoints.h"

#include <maya/MFnMesh.h>

namespace weftrix {

bool meshVertex(const MObject& mesh, int index, MPoint& point) {
    MStatus status;
    const MFnMesh meshFn(mesh, &status);
    if (!status || index < 0 || index >= meshFn.numVertices()) {
        return false;
    }
    return static_cast<bool>(meshFn.getPoint(index, point, MSpace::kObject));
}

MPointArray meshPoints(const MObject& mesh) {
    MStatus status;
    const MFnMesh meshFn(mesh, &status);
    MPointArray points;
    if (status) {
        meshFn.getPoints(points, MSpace::kObject);
    }
    return points;
}

bool isVertexOf(const MPointArray& points, int index) {
    return index >= 0 && static_cast<unsigned>(index) < points.length();
}

} // namespace weftrix
