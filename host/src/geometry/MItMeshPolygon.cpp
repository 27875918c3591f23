#include <maya/MItMeshPolygon.h>

#include "geometry/IteratorSupport.h"
#include "geometry/MeshNormals.h"
#include "geometry/PolygonGeometry.h"

using wfhost::MeshElement;
using wfhost::PolyMesh;
using wfhost::valueOfCurrent;
using wfhost::withCurrent;

namespace {

wfhost::PolygonTriangulation triangulationOf(const PolyMesh& mesh, int polygon) {
    const auto corners = wfhost::polygonPoints(mesh, polygon, mesh.points());
    return wfhost::triangulatePolygon(corners.data(), static_cast<int>(corners.size()));
}

bool isDefaultUVSet(const MString* uvSet) {
    return uvSet == nullptr || uvSet->length() == 0 || *uvSet == "map1";
}

} // namespace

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
        const std::vector<int>& cornerEdges = mesh.edgeTopology().cornerEdges;
        for (int corner = mesh.polygons.starts[polygon]; corner < mesh.polygons.starts[polygon + 1];
             ++corner) {
            if (cornerEdges[corner] >= 0) {
                edges.append(cornerEdges[corner]);
            }
        }
        return MStatus(MS::kSuccess);
    });
}

MPoint MItMeshPolygon::point(int localVertex, MSpace::Space space, MStatus* status) const {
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

MPoint MItMeshPolygon::center(MSpace::Space space, MStatus* status) const {
    MPointArray points;
    const MStatus found = getPoints(points, space);
    wfhost::setStatus(status, found);
    MPoint sum(0.0, 0.0, 0.0);
    for (const MPoint& point : points) {
        sum = sum + MVector(point);
    }
    return points.length() > 0 ? sum / static_cast<double>(points.length()) : sum;
}

MStatus MItMeshPolygon::getNormal(MVector& normal, MSpace::Space space) const {
    return withCurrent(*walk_, [&](const PolyMesh&, int polygon) {
        normal = wfhost::polygonNormal(walk_->source(), polygon, space);
        return MStatus(MS::kSuccess);
    });
}

bool MItMeshPolygon::onBoundary(MStatus* status) const {
    return valueOfCurrent(*walk_, status, false, [](const PolyMesh& mesh, int polygon) {
        const wfhost::EdgeTopology& topology = mesh.edgeTopology();
        for (int corner = mesh.polygons.starts[polygon]; corner < mesh.polygons.starts[polygon + 1];
             ++corner) {
            const int edge = topology.cornerEdges[corner];
            if (edge >= 0 && topology.edgeFaces.rowSize(edge) == 1) {
                return true;
            }
        }
        return false;
    });
}

bool MItMeshPolygon::hasValidTriangulation(MStatus* status) const {
    return valueOfCurrent(*walk_, status, false, [](const PolyMesh& mesh, int polygon) {
        return triangulationOf(mesh, polygon).valid;
    });
}

MStatus MItMeshPolygon::numTriangles(int& triangleCount) const {
    triangleCount = 0;
    return withCurrent(*walk_, [&](const PolyMesh& mesh, int polygon) {
        triangleCount = static_cast<int>(triangulationOf(mesh, polygon).triangles.size());
        return MStatus(MS::kSuccess);
    });
}

MStatus MItMeshPolygon::getTriangle(int localTriangle, MPointArray& points, MIntArray& vertexList,
                                    MSpace::Space space) const {
    return withCurrent(*walk_, [&](const PolyMesh& mesh, int polygon) {
        const auto triangulation = triangulationOf(mesh, polygon);
        if (localTriangle < 0 || localTriangle >= static_cast<int>(triangulation.triangles.size())) {
            return MStatus(MS::kInvalidParameter);
        }
        points.clear();
        vertexList.clear();
        for (const int corner : triangulation.triangles[localTriangle]) {
            const int vertex = mesh.polygons.row(polygon)[corner];
            vertexList.append(vertex);
            points.append(walk_->source().point(vertex, space));
        }
        return MStatus(MS::kSuccess);
    });
}

MStatus MItMeshPolygon::getTriangles(MPointArray& points, MIntArray& vertexList, MSpace::Space space) const {
    int count = 0;
    MStatus status = numTriangles(count);
    points.clear();
    vertexList.clear();
    for (int i = 0; i < count && status; ++i) {
        MPointArray trianglePoints;
        MIntArray triangleVertices;
        status = getTriangle(i, trianglePoints, triangleVertices, space);
        for (unsigned k = 0; k < 3 && status; ++k) {
            points.append(trianglePoints[k]);
            vertexList.append(triangleVertices[k]);
        }
    }
    return status;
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
        if (localVertex < 0 || localVertex >= mesh.polygons.rowSize(polygon) ||
            !mesh.polygonHasUVs[polygon]) {
            return MStatus(MS::kInvalidParameter);
        }
        uvIndex = mesh.cornerUVs[mesh.polygons.starts[polygon] + localVertex];
        return MStatus(MS::kSuccess);
    });
}

MStatus MItMeshPolygon::getUV(int localVertex, float2& uv, const MString* uvSet) const {
    int id = -1;
    const MStatus status = getUVIndex(localVertex, id, uvSet);
    if (status) {
        uv[0] = walk_->mesh().us[id];
        uv[1] = walk_->mesh().vs[id];
    }
    return status;
}
