/*
 * Reads and edits polygon meshes through one attached object, object_, which is mesh data or a
 * mesh shape. Reads go through withMesh, whose callback receives a MeshSource with the mesh and
 * its conversion to the wanted space. Point edits go through editablePoints, which accepts mesh
 * data only and gives the object its own mesh before changing it. The create and copy calls put a
 * new mesh into an owner data object and then attach to that owner. Methods that take an id check
 * its range before using the mesh tables.
 */
#include <maya/MFnMesh.h>

#include "dag/DagQueries.h"
#include "geometry/GeometryObjects.h"
#include "geometry/MeshSource.h"
#include "geometry/WithMesh.h"
#include "values/StatusOut.h"

#include <algorithm>

using wfhost::MeshDataObject;
using wfhost::meshSource;
using wfhost::objectAs;
using wfhost::PolyMesh;
using wfhost::setStatus;
using wfhost::withMesh;

namespace {

bool isMesh(const MObject& object) {
    return object.hasFn(MFn::kMeshData) || object.apiType() == MFn::kMesh;
}

// The result stays 0 unless the callback runs, so the status is what separates a missing mesh from
// a real count of 0.
template <typename T, typename Count> T countOf(const MObject& object, MStatus* status, const Count& count) {
    T result = 0;
    setStatus(status, withMesh(object, [&](const wfhost::MeshSource& source) {
                  result = count(*source.mesh);
                  return MStatus(MS::kSuccess);
              }));
    return result;
}

// The mesh of a data object for editing its points, with the matrix that takes points given in `space`
// into object space; null when the function set is not on mesh data.
PolyMesh* editablePoints(const MObject& object, MSpace::Space space, MMatrix& toObject) {
    auto* data = objectAs<MeshDataObject>(object);
    if (data == nullptr || data->geometry() == nullptr) {
        return nullptr;
    }
    // World points are object points times the matrix, so the inverse takes them back: with a
    // matrix that moves by 10 in x, a world point at x = 12 is stored at x = 2. Without an
    // attached matrix the two spaces are the same.
    toObject = space == MSpace::kWorld && data->matrix ? data->matrix->inverse() : MMatrix::identity;
    // Ask for this only in order to edit, since editable() copies a mesh that other objects share.
    return data->editable();
}

// Takes only the first `count` points, which must exist; create() checks that before calling.
std::vector<MPoint> pointsOf(const MPointArray& array, int count) {
    return std::vector<MPoint>(array.begin(), array.begin() + count);
}

} // namespace

MFnMesh::MFnMesh(const MObject& object, MStatus* status) {
    setStatus(status, setObject(object));
}

MFnMesh::MFnMesh(const MDagPath& path, MStatus* status) {
    setStatus(status, setObject(path));
}

MStatus MFnMesh::setObject(const MObject& object) {
    // As a refused object clears object_, the function set never stays on the mesh it had before.
    object_ = isMesh(object) ? object : MObject();
    return object_.isNull() ? MS::kInvalidParameter : MS::kSuccess;
}

MStatus MFnMesh::setObject(const MDagPath& path) {
    return setObject(wfhost::shapeAt(path));
}

MObject MFnMesh::create(int numVertices, int numPolygons, const MPointArray& vertexArray,
                        const MIntArray& polygonCounts, const MIntArray& polygonConnects,
                        const MObject& parentOrOwner, MStatus* status) {
    auto* owner = objectAs<MeshDataObject>(parentOrOwner);
    // The point array may be longer than numVertices, but polygonCounts must match numPolygons
    // exactly. The signs are tested first because a negative number cast to unsigned becomes a
    // huge one.
    if (owner == nullptr || numVertices < 0 || numPolygons < 0 ||
        vertexArray.length() < static_cast<unsigned>(numVertices) ||
        polygonCounts.length() != static_cast<unsigned>(numPolygons)) {
        setStatus(status, MS::kInvalidParameter);
        return MObject();
    }
    std::string error;
    auto mesh = PolyMesh::create(pointsOf(vertexArray, numVertices),
                                 std::vector<int>(polygonCounts.begin(), polygonCounts.end()),
                                 std::vector<int>(polygonConnects.begin(), polygonConnects.end()), error);
    if (!mesh) {
        setStatus(status, MS::kInvalidParameter);
        return MObject();
    }
    // The owner is changed only once the new mesh exists, so refused input leaves its old mesh in
    // place. A matrix already attached to the owner is kept, unlike in copy().
    owner->set(std::move(mesh));
    object_ = parentOrOwner;
    setStatus(status, MS::kSuccess);
    return object_;
}

MObject MFnMesh::create(int numVertices, int numPolygons, const MPointArray& vertexArray,
                        const MIntArray& polygonCounts, const MIntArray& polygonConnects,
                        const MFloatArray& uArray, const MFloatArray& vArray, const MObject& parentOrOwner,
                        MStatus* status) {
    // Tested before anything is created, so arrays of unequal length leave the owner as it was.
    if (uArray.length() != vArray.length()) {
        setStatus(status, MS::kInvalidParameter);
        return MObject();
    }
    MObject created =
        create(numVertices, numPolygons, vertexArray, polygonCounts, polygonConnects, parentOrOwner, status);
    // The UVs can be set only now, because the inner create() is what attaches this function set
    // to the new mesh.
    if (!created.isNull()) {
        setUVs(uArray, vArray);
    }
    return created;
}

MObject MFnMesh::copy(const MObject& source, const MObject& parentOrOwner, MStatus* status) {
    const auto from = meshSource(source);
    auto* owner = objectAs<MeshDataObject>(parentOrOwner);
    if (!from.valid() || owner == nullptr) {
        setStatus(status, MS::kInvalidParameter);
        return MObject();
    }
    // The owner gets a mesh of its own instead of sharing the source's. It is fully made before
    // set() lets go of the old one, so source and owner may be the same object.
    owner->set(std::make_shared<PolyMesh>(*from.mesh));
    // The copied points are in object space, and a matrix left from the owner's earlier mesh would
    // place them wrongly in world space.
    owner->matrix.reset();
    object_ = parentOrOwner;
    setStatus(status, MS::kSuccess);
    return object_;
}

int MFnMesh::numVertices(MStatus* status) const {
    return countOf<int>(object_, status, [](const PolyMesh& mesh) { return mesh.numVertices(); });
}
int MFnMesh::numPolygons(MStatus* status) const {
    return countOf<int>(object_, status, [](const PolyMesh& mesh) { return mesh.numPolygons(); });
}
int MFnMesh::numEdges(MStatus* status) const {
    return countOf<int>(object_, status, [](const PolyMesh& mesh) { return mesh.numEdges(); });
}
// Counts polygon corners, not distinct vertices: a cube with 6 four-sided polygons gives 24,
// though it has 8 vertices.
int MFnMesh::numFaceVertices(MStatus* status) const {
    return countOf<int>(object_, status,
                        [](const PolyMesh& mesh) { return static_cast<int>(mesh.polygons.items.size()); });
}

int MFnMesh::polygonVertexCount(int polygonId, MStatus* status) const {
    int count = 0;
    setStatus(status, withMesh(object_, [&](const wfhost::MeshSource& source) {
                  if (polygonId < 0 || polygonId >= source.mesh->numPolygons()) {
                      return MStatus(MS::kInvalidParameter);
                  }
                  count = source.mesh->polygons.rowSize(polygonId);
                  return MStatus(MS::kSuccess);
              }));
    return count;
}

MStatus MFnMesh::getPolygonVertices(int polygonId, MIntArray& vertexList) const {
    return withMesh(object_, [&](const wfhost::MeshSource& source) {
        if (polygonId < 0 || polygonId >= source.mesh->numPolygons()) {
            return MStatus(MS::kInvalidParameter);
        }
        vertexList = MIntArray(source.mesh->polygons.row(polygonId),
                               static_cast<unsigned>(source.mesh->polygons.rowSize(polygonId)));
        return MStatus(MS::kSuccess);
    });
}

// The second list holds the corners of all polygons end to end, so a polygon starts at the sum of
// the counts before it. A quad followed by a triangle gives counts 4 and 3 and a list of 7, with
// the triangle starting at position 4.
MStatus MFnMesh::getVertices(MIntArray& vertexCount, MIntArray& vertexList) const {
    return withMesh(object_, [&](const wfhost::MeshSource& source) {
        const PolyMesh& mesh = *source.mesh;
        vertexCount.clear();
        for (int polygon = 0; polygon < mesh.numPolygons(); ++polygon) {
            vertexCount.append(mesh.polygons.rowSize(polygon));
        }
        // Sized first because std::copy writes over existing elements and does not make the array
        // grow.
        vertexList.setLength(static_cast<unsigned>(mesh.polygons.items.size()));
        std::copy(mesh.polygons.items.begin(), mesh.polygons.items.end(), vertexList.begin());
        return MStatus(MS::kSuccess);
    });
}

MStatus MFnMesh::getEdgeVertices(int edgeId, int2& vertexList) const {
    return withMesh(object_, [&](const wfhost::MeshSource& source) {
        if (edgeId < 0 || edgeId >= source.mesh->numEdges()) {
            return MStatus(MS::kInvalidParameter);
        }
        const auto& ends = source.mesh->edgeTopology().edges[edgeId];
        vertexList[0] = ends[0];
        vertexList[1] = ends[1];
        return MStatus(MS::kSuccess);
    });
}

MStatus MFnMesh::getPoints(MPointArray& vertexArray, MSpace::Space space) const {
    return withMesh(object_, [&](const wfhost::MeshSource& source) {
        // Written in place, so that an array kept between calls is not allocated anew.
        vertexArray.setLength(static_cast<unsigned>(source.mesh->numVertices()));
        source.copyPoints(space, vertexArray.begin());
        return MStatus(MS::kSuccess);
    });
}

MStatus MFnMesh::getPoint(int vertexId, MPoint& position, MSpace::Space space) const {
    return withMesh(object_, [&](const wfhost::MeshSource& source) {
        if (vertexId < 0 || vertexId >= source.mesh->numVertices()) {
            return MStatus(MS::kInvalidParameter);
        }
        position = source.point(vertexId, space);
        return MStatus(MS::kSuccess);
    });
}

MStatus MFnMesh::setPoints(const MPointArray& vertexArray, MSpace::Space space) {
    MMatrix toObject;
    PolyMesh* mesh = editablePoints(object_, space, toObject);
    if (mesh == nullptr) {
        return MS::kFailure;
    }
    // The whole mesh is set at once, so a shorter or longer array is refused before any point
    // changes.
    if (vertexArray.length() != static_cast<unsigned>(mesh->numVertices())) {
        return MS::kInvalidParameter;
    }
    for (unsigned i = 0; i < vertexArray.length(); ++i) {
        // Cartesianizing divides by w, so (2, 4, 6, 2) is kept as (1, 2, 3, 1) when the matrix is
        // identity. This matters because the scene form of a mesh stores only x, y and z.
        mesh->setPoint(static_cast<int>(i), (vertexArray[i] * toObject).cartesianize());
    }
    return MS::kSuccess;
}

// In world space each call inverts the attached matrix again, so setPoints is cheaper for moving
// many points.
MStatus MFnMesh::setPoint(int vertexId, const MPoint& position, MSpace::Space space) {
    MMatrix toObject;
    PolyMesh* mesh = editablePoints(object_, space, toObject);
    if (mesh == nullptr) {
        return MS::kFailure;
    }
    if (vertexId < 0 || vertexId >= mesh->numVertices()) {
        return MS::kInvalidParameter;
    }
    mesh->setPoint(vertexId, (position * toObject).cartesianize());
    return MS::kSuccess;
}
