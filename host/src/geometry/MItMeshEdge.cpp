/*
 * Walks a mesh's edges and answers for the current one: its two end vertices, their points and the
 * faces that share it. Both constructors build a MeshWalk, and the queries look the current edge
 * up in the mesh's edge topology through valueOfCurrent, which takes the value to fall back on and
 * sets the status.
 */
#include <maya/MItMeshEdge.h>

#include "geometry/IteratorSupport.h"

using wfhost::MeshElement;
using wfhost::PolyMesh;
using wfhost::valueOfCurrent;

MItMeshEdge::MItMeshEdge(const MObject& polyObject, MStatus* status)
    : walk_(std::make_unique<wfhost::MeshWalk>(wfhost::walkOf(polyObject, MeshElement::Edge, status))) {}

MItMeshEdge::MItMeshEdge(const MDagPath& polyObject, const MObject& component, MStatus* status)
    : walk_(std::make_unique<wfhost::MeshWalk>(
          wfhost::walkOf(polyObject, component, MeshElement::Edge, status))) {}

WFHOST_MESH_ITERATOR_WALK(MItMeshEdge)

int MItMeshEdge::index(int which, MStatus* status) const {
    // An edge has just the ends 0 and 1. The check comes first because `which` indexes the pair of
    // vertices directly.
    if (which != 0 && which != 1) {
        wfhost::setStatus(status, MS::kInvalidParameter);
        return -1;
    }
    return valueOfCurrent(*walk_, status, -1, [&](const PolyMesh& mesh, int edge) {
        return mesh.edgeTopology().edges[edge][which];
    });
}

MPoint MItMeshEdge::point(int which, MSpace::Space space, MStatus* status) const {
    // A local status is needed because the caller's pointer may be null, yet the outcome decides
    // whether `vertex` can be used.
    MStatus found;
    const int vertex = index(which, &found);
    wfhost::setStatus(status, found);
    return found ? walk_->source().point(vertex, space) : MPoint();
}

int MItMeshEdge::getConnectedFaces(MIntArray& faces, MStatus* status) const {
    return valueOfCurrent(*walk_, status, 0, [&](const PolyMesh& mesh, int edge) {
        wfhost::copyRow(mesh.edgeTopology().edgeFaces, edge, faces);
        return static_cast<int>(faces.length());
    });
}

MStatus MItMeshEdge::numConnectedFaces(int& faceCount) const {
    MStatus status;
    faceCount = valueOfCurrent(*walk_, &status, 0, [](const PolyMesh& mesh, int edge) {
        return mesh.edgeTopology().edgeFaces.rowSize(edge);
    });
    return status;
}

// Exactly one face makes a boundary: an edge between two faces is inside, and one with no face
// does not count either.
bool MItMeshEdge::onBoundary(MStatus* status) const {
    return valueOfCurrent(*walk_, status, false, [](const PolyMesh& mesh, int edge) {
        return mesh.edgeTopology().edgeFaces.rowSize(edge) == 1;
    });
}
