// The host's polygon iterator: a mesh's polygons with their corners, edges, normals, triangles and UVs.
#include <maya/MItMeshPolygon.h>

#include "geometry/IteratorSupport.h"
#include "geometry/MeshNormals.h"
#include "geometry/MeshTriangles.h"

#include <array>

using wfhost::MeshElement;
using wfhost::PolyMesh;
using wfhost::valueOfCurrent;
using wfhost::withCurrent;

namespace {

// Runs the triangulation just to count, so each call costs a full pass over the polygon's
// triangles.
int triangleCount(const PolyMesh& mesh, int polygon) {
    int count = 0;
    wfhost::forEachTriangle(mesh, polygon, [&](int, int, int) { ++count; });
    return count;
}

// Appends a triangle's mesh vertex ids and their points in `space`.
void appendTriangle(const wfhost::MeshSource& source, const std::array<int, 3>& corners, MSpace::Space space,
                    MPointArray& points, MIntArray& vertexList) {
    // Ids and points are appended in step, so points[i] is the position of vertexList[i].
    for (const int vertex : corners) {
        vertexList.append(vertex);
        points.append(source.point(vertex, space));
    }
}

// A null or empty name selects the default set too.
bool isDefaultUVSet(const MString* uvSet) {
    return uvSet == nullptr || uvSet->length() == 0 || *uvSet == "map1";
}

} // namespace

// walkOf reports problems through `status`, and walk_ is filled whatever it reports, so the
// methods can dereference it without a null check.
MItMeshPolygon::MItMeshPolygon(const MObject& polyObject, MStatus* status)
    : walk_(std::make_unique<wfhost::MeshWalk>(wfhost::walkOf(polyObject, MeshElement::Polygon, status))) {}

MItMeshPolygon::MItMeshPolygon(const MDagPath& polyObject, const MObject& component, MStatus* status)
    : walk_(std::make_unique<wfhost::MeshWalk>(
          wfhost::walkOf(polyObject, component, MeshElement::Polygon, status))) {}

WFHOST_MESH_ITERATOR_WALK(MItMeshPolygon)

unsigned MItMeshPolygon::polygonVertexCount(MStatus* status) const {
    return valueOfCurrent(*walk_, status, 0u, [](const PolyMesh& mesh, int polygon) {
        return static_cast<unsigned>(mesh.polygons.rowSize(polygon));
    });
}

// Turns a corner number within the polygon into a mesh vertex id: for a polygon with vertices {4,
// 5, 7, 6}, corner 2 gives 7. It returns -1 when the corner is out of range.
int MItMeshPolygon::vertexIndex(int localVertex, MStatus* status) const {
    int vertex = -1;
    wfhost::setStatus(status, withCurrent(*walk_, [&](const PolyMesh& mesh, int polygon) {
                          if (localVertex < 0 || localVertex >= mesh.polygons.rowSize(polygon)) {
                              return MStatus(MS::kInvalidParameter);
                          }
                          vertex = mesh.polygons.row(polygon)[localVertex];
                          return MStatus(MS::kSuccess);
                      }));
    return vertex;
}

MStatus MItMeshPolygon::getVertices(MIntArray& vertices) const {
    return withCurrent(*walk_, [&](const PolyMesh& mesh, int polygon) {
        wfhost::copyRow(mesh.polygons, polygon, vertices);
        return MStatus(MS::kSuccess);
    });
}

MStatus MItMeshPolygon::getEdges(MIntArray& edges) const {
    return withCurrent(*walk_, [&](const PolyMesh& mesh, int polygon) {
        edges.clear();
        // cornerEdges has an entry for each polygon corner of the whole mesh, laid out like the
        // polygons' vertices. With starts of {0, 4, 7}, polygon 1 owns entries 4 to 6.
        const std::vector<int>& cornerEdges = mesh.edgeTopology().cornerEdges;
        for (int corner = mesh.polygons.starts[polygon]; corner < mesh.polygons.starts[polygon + 1];
             ++corner) {
            // A negative entry marks a corner without an edge. It is left out, so the result can
            // be shorter than the polygon's vertex count.
            if (cornerEdges[corner] >= 0) {
                edges.append(cornerEdges[corner]);
            }
        }
        return MStatus(MS::kSuccess);
    });
}

MPoint MItMeshPolygon::point(int localVertex, MSpace::Space space, MStatus* status) const {
    // Kept locally so that the corner check can be tested even if the caller passes no status.
    MStatus found;
    const int vertex = vertexIndex(localVertex, &found);
    wfhost::setStatus(status, found);
    return found ? walk_->source().point(vertex, space) : MPoint();
}

MStatus MItMeshPolygon::getPoints(MPointArray& points, MSpace::Space space) const {
    return withCurrent(*walk_, [&](const PolyMesh& mesh, int polygon) {
        points.clear();
        const int* corners = mesh.polygons.row(polygon);
        for (int i = 0; i < mesh.polygons.rowSize(polygon); ++i) {
            points.append(walk_->source().point(corners[i], space));
        }
        return MStatus(MS::kSuccess);
    });
}

// The plain average of the corner points, not weighted by area: (0,0,0), (2,0,0), (2,2,0) and
// (0,2,0) give (1,1,0). Extra vertices along one side pull the centre towards that side.
MPoint MItMeshPolygon::center(MSpace::Space space, MStatus* status) const {
    MPointArray points;
    const MStatus found = getPoints(points, space);
    wfhost::setStatus(status, found);
    MPoint sum(0.0, 0.0, 0.0);
    for (const MPoint& point : points) {
        sum = sum + MVector(point);
    }
    // With no points, as when getPoints fails, the origin is returned instead of dividing by zero.
    return points.length() > 0 ? sum / static_cast<double>(points.length()) : sum;
}

MStatus MItMeshPolygon::getNormal(MVector& normal, MSpace::Space space) const {
    return withCurrent(*walk_, [&](const PolyMesh&, int polygon) {
        normal = wfhost::polygonNormal(walk_->source(), polygon, space);
        return MStatus(MS::kSuccess);
    });
}

// One edge with a single face is enough. A polygon that merely touches the border with a vertex
// does not count, because just its own edges are looked at.
bool MItMeshPolygon::onBoundary(MStatus* status) const {
    return valueOfCurrent(*walk_, status, false, [](const PolyMesh& mesh, int polygon) {
        const wfhost::EdgeTopology& topology = mesh.edgeTopology();
        for (int corner = mesh.polygons.starts[polygon]; corner < mesh.polygons.starts[polygon + 1];
             ++corner) {
            const int edge = topology.cornerEdges[corner];
            // The sign test has to come first, as a negative id cannot index edgeFaces.
            if (edge >= 0 && topology.edgeFaces.rowSize(edge) == 1) {
                return true;
            }
        }
        return false;
    });
}

bool MItMeshPolygon::hasValidTriangulation(MStatus* status) const {
    // A polygon without a valid triangulation has no triangles, and one with a valid one has some.
    return valueOfCurrent(*walk_, status, false,
                          [](const PolyMesh& mesh, int polygon) { return triangleCount(mesh, polygon) > 0; });
}

MStatus MItMeshPolygon::numTriangles(int& triangleCount) const {
    // Set beforehand, so the caller reads 0 if there is no current polygon.
    triangleCount = 0;
    return withCurrent(*walk_, [&](const PolyMesh& mesh, int polygon) {
        // The leading :: is needed because the parameter of the same name hides the helper
        // function.
        triangleCount = ::triangleCount(mesh, polygon);
        return MStatus(MS::kSuccess);
    });
}

MStatus MItMeshPolygon::getTriangle(int localTriangle, MPointArray& points, MIntArray& vertexList,
                                    MSpace::Space space) const {
    return withCurrent(*walk_, [&](const PolyMesh& mesh, int polygon) {
        // Stays in place unless a triangle matches, so a negative or too large localTriangle is
        // reported as invalid and the caller's arrays keep their content.
        MStatus found = MS::kInvalidParameter;
        int triangle = 0;
        wfhost::forEachTriangle(mesh, polygon, [&](int a, int b, int c) {
            // The counter goes up for each triangle visited, matching or not. A quad split in two
            // is visited as 0 and 1, so localTriangle 1 takes the second; the visit then runs on
            // to its end without a further match.
            if (triangle++ == localTriangle) {
                points.clear();
                vertexList.clear();
                appendTriangle(walk_->source(), {a, b, c}, space, points, vertexList);
                found = MS::kSuccess;
            }
        });
        return found;
    });
}

// The triangles follow one another, three entries each, so triangle t starts at index 3 * t.
// vertexList holds mesh vertex ids, not corner numbers. A polygon that has no triangles gives
// empty arrays and kSuccess.
MStatus MItMeshPolygon::getTriangles(MPointArray& points, MIntArray& vertexList, MSpace::Space space) const {
    points.clear();
    vertexList.clear();
    return withCurrent(*walk_, [&](const PolyMesh& mesh, int polygon) {
        wfhost::forEachTriangle(mesh, polygon, [&](int a, int b, int c) {
            appendTriangle(walk_->source(), {a, b, c}, space, points, vertexList);
        });
        return MStatus(MS::kSuccess);
    });
}

bool MItMeshPolygon::hasUVs(MStatus* status) const {
    return valueOfCurrent(*walk_, status, false,
                          [](const PolyMesh& mesh, int polygon) { return mesh.polygonHasUVs[polygon] != 0; });
}

MStatus MItMeshPolygon::getUVIndex(int localVertex, int& uvIndex, const MString* uvSet) const {
    if (!isDefaultUVSet(uvSet)) {
        return MS::kInvalidParameter;
    }
    return withCurrent(*walk_, [&](const PolyMesh& mesh, int polygon) {
        // A polygon without UVs is refused along with a bad corner, before cornerUVs is read, so a
        // returned index belongs to a mapped polygon.
        if (localVertex < 0 || localVertex >= mesh.polygons.rowSize(polygon) ||
            !mesh.polygonHasUVs[polygon]) {
            return MStatus(MS::kInvalidParameter);
        }
        // UV ids are stored per corner for the whole mesh: if the polygon starts at 4, its corner
        // 2 is entry 6. Two polygons can therefore give a shared vertex different UVs.
        uvIndex = mesh.cornerUVs[mesh.polygons.starts[polygon] + localVertex];
        return MStatus(MS::kSuccess);
    });
}

// Looks up the corner's UV id first and then its coordinates; `uv` is unchanged if that fails.
MStatus MItMeshPolygon::getUV(int localVertex, float2& uv, const MString* uvSet) const {
    int id = -1;
    const MStatus status = getUVIndex(localVertex, id, uvSet);
    // Success means that there is a current polygon and that `id` was set; the initial -1 must not
    // reach the arrays.
    if (status) {
        uv[0] = walk_->mesh().us[id];
        uv[1] = walk_->mesh().vs[id];
    }
    return status;
}
