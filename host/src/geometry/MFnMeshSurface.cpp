#include <maya/MFnMesh.h>

#include <maya/MBoundingBox.h>

#include "geometry/MeshNormals.h"
#include "geometry/PolygonGeometry.h"
#include "geometry/WithMesh.h"

using wfhost::MeshSource;
using wfhost::withMesh;

MStatus MFnMesh::getPolygonNormal(int polygonId, MVector& normal, MSpace::Space space) const {
    return withMesh(object_, [&](const MeshSource& source) {
        if (polygonId < 0 || polygonId >= source.mesh->numPolygons()) {
            return MStatus(MS::kInvalidParameter);
        }
        normal = wfhost::polygonNormal(source, polygonId, space);
        return MStatus(MS::kSuccess);
    });
}

MStatus MFnMesh::getVertexNormal(int vertexId, bool angleWeighted, MVector& normal,
                                 MSpace::Space space) const {
    return withMesh(object_, [&](const MeshSource& source) {
        if (vertexId < 0 || vertexId >= source.mesh->numVertices()) {
            return MStatus(MS::kInvalidParameter);
        }
        normal = wfhost::vertexNormal(source, vertexId, space, angleWeighted);
        return MStatus(MS::kSuccess);
    });
}

MStatus MFnMesh::getClosestPoint(const MPoint& toThisPoint, MPoint& theClosestPoint, MSpace::Space space,
                                 int* closestPolygon) const {
    return withMesh(object_, [&](const MeshSource& source) {
        const wfhost::PolyMesh& mesh = *source.mesh;
        const std::vector<MPoint> points = source.points(space);
        MPoint target = toThisPoint;
        target.cartesianize();
        // Distances that agree to within rounding are ties, which the lowest polygon wins.
        MBoundingBox box;
        for (const MPoint& point : points) {
            box.expand(point);
        }
        const double tolerance = 1e-12 * (box.max() - box.min()).length();
        double best = -1.0;
        for (int polygon = 0; polygon < mesh.numPolygons(); ++polygon) {
            // The triangulation is taken in object space so that it does not depend on the space asked.
            const auto corners = wfhost::polygonPoints(mesh, polygon, mesh.points);
            const auto triangulation =
                wfhost::triangulatePolygon(corners.data(), static_cast<int>(corners.size()));
            const int* vertices = mesh.polygons.row(polygon);
            for (const auto& triangle : triangulation.triangles) {
                const MPoint candidate = wfhost::closestPointOnTriangle(target, points[vertices[triangle[0]]],
                                                                        points[vertices[triangle[1]]],
                                                                        points[vertices[triangle[2]]]);
                const double distance = candidate.distanceTo(target);
                if (best < 0.0 || distance < best - tolerance) {
                    best = distance;
                    theClosestPoint = candidate;
                    if (closestPolygon != nullptr) {
                        *closestPolygon = polygon;
                    }
                }
            }
        }
        return best < 0.0 ? MStatus(MS::kFailure) : MStatus(MS::kSuccess);
    });
}
