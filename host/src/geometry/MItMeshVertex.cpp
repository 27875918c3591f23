/*
 * Walks a mesh's vertices and answers for the current one: its position, normal and colour, and
 * the vertices, edges and faces around it. The constructors build a MeshWalk, and the queries run
 * on its current vertex through withCurrent or valueOfCurrent. Positions and normals are taken
 * from the walk's source, which can convert between spaces, while neighbours are read from the
 * mesh's own tables.
 */
#include <maya/MItMeshVertex.h>

#include "geometry/IteratorSupport.h"
#include "geometry/MeshNormals.h"

using wfhost::MeshElement;
using wfhost::PolyMesh;
using wfhost::valueOfCurrent;
using wfhost::withCurrent;

MItMeshVertex::MItMeshVertex(const MObject& polyObject, MStatus* status)
    : walk_(std::make_unique<wfhost::MeshWalk>(wfhost::walkOf(polyObject, MeshElement::Vertex, status))) {}

MItMeshVertex::MItMeshVertex(const MDagPath& polyObject, const MObject& component, MStatus* status)
    : walk_(std::make_unique<wfhost::MeshWalk>(
          wfhost::walkOf(polyObject, component, MeshElement::Vertex, status))) {}

WFHOST_MESH_ITERATOR_WALK(MItMeshVertex)

MPoint MItMeshVertex::position(MSpace::Space space, MStatus* status) const {
    return valueOfCurrent(*walk_, status, MPoint(),
                          [&](const PolyMesh&, int vertex) { return walk_->source().point(vertex, space); });
}

MStatus MItMeshVertex::getNormal(MVector& normal, MSpace::Space space) const {
    return withCurrent(*walk_, [&](const PolyMesh&, int vertex) {
        // The false turns angle weighting off, so the result matches MFnMesh::getVertexNormal with
        // angleWeighted false.
        normal = wfhost::vertexNormal(walk_->source(), vertex, space, false);
        return MStatus(MS::kSuccess);
    });
}

// A vertex is on the boundary as soon as one of its edges has a single face. One without edges
// gives false, as the loop has nothing to visit.
bool MItMeshVertex::onBoundary(MStatus* status) const {
    return valueOfCurrent(*walk_, status, false, [](const PolyMesh& mesh, int vertex) {
        const wfhost::EdgeTopology& topology = mesh.edgeTopology();
        const int* edges = topology.vertexEdges.row(vertex);
        for (int i = 0; i < topology.vertexEdges.rowSize(vertex); ++i) {
            if (topology.edgeFaces.rowSize(edges[i]) == 1) {
                return true;
            }
        }
        return false;
    });
}

MStatus MItMeshVertex::getConnectedVertices(MIntArray& vertices) const {
    return withCurrent(*walk_, [&](const PolyMesh& mesh, int vertex) {
        vertices.clear();
        const wfhost::EdgeTopology& topology = mesh.edgeTopology();
        const int* edges = topology.vertexEdges.row(vertex);
        for (int i = 0; i < topology.vertexEdges.rowSize(vertex); ++i) {
            const auto& ends = topology.edges[edges[i]];
            // Takes the end that is not the current vertex: edge {3, 8} gives 8 when standing on
            // 3, and 3 when standing on 8. Neighbours come in the order of the vertex's edges.
            vertices.append(ends[0] == vertex ? ends[1] : ends[0]);
        }
        return MStatus(MS::kSuccess);
    });
}

MStatus MItMeshVertex::getConnectedEdges(MIntArray& edges) const {
    return withCurrent(*walk_, [&](const PolyMesh& mesh, int vertex) {
        wfhost::copyRow(mesh.edgeTopology().vertexEdges, vertex, edges);
        return MStatus(MS::kSuccess);
    });
}

MStatus MItMeshVertex::getConnectedFaces(MIntArray& faces) const {
    return withCurrent(*walk_, [&](const PolyMesh& mesh, int vertex) {
        // Faces come from a table of their own, so this query does not touch the edge topology.
        wfhost::copyRow(mesh.vertexFaces(), vertex, faces);
        return MStatus(MS::kSuccess);
    });
}

bool MItMeshVertex::hasColor(MStatus* status) const {
    return valueOfCurrent(*walk_, status, false, [](const PolyMesh& mesh, int vertex) {
        // hasColorSet is tested first, so the per-vertex flags are read just for meshes that have
        // a colour set.
        return mesh.hasColorSet && mesh.vertexHasColor[vertex] != 0;
    });
}

MStatus MItMeshVertex::getColor(MColor& color, const MString* colorSetName) const {
    // Null and empty names mean the default set. A different name returns before `color` is
    // written.
    if (colorSetName != nullptr && colorSetName->length() > 0 && *colorSetName != "colorSet1") {
        return MS::kInvalidParameter;
    }
    return withCurrent(*walk_, [&](const PolyMesh& mesh, int vertex) {
        // An uncoloured vertex is a failure here but still sets `color` to -1 in all channels,
        // whereas MFnMesh::getVertexColors fills in such vertices and succeeds.
        if (!mesh.hasColorSet || !mesh.vertexHasColor[vertex]) {
            color = MColor(-1.0f, -1.0f, -1.0f, -1.0f);
            return MStatus(MS::kFailure);
        }
        color = mesh.vertexColors[vertex];
        return MStatus(MS::kSuccess);
    });
}
