/*
 * Answers questions about a mesh's surface: its triangles, the normals of its polygons and
 * vertices, and the surface point nearest to a given one. Each method runs in withMesh on a
 * MeshSource, which holds the mesh and, where hasWorld is set, can give its points in world space.
 * The nearest point comes from the mesh's triangle tree or, when a matrix is involved, from
 * nearestInSpace, which visits the triangles one by one.
 */
#include <maya/MFnMesh.h>

#include <maya/MBoundingBox.h>
#include <maya/MIntArray.h>

#include "geometry/MeshNormals.h"
#include "geometry/MeshTriangles.h"
#include "geometry/PolyMesh.h"
#include "geometry/TriangleTree.h"
#include "geometry/WithMesh.h"

using wfhost::MeshSource;

namespace {

// The nearest point to `target` on the mesh's triangles with their points in `space`, by testing each
// triangle, with the tree's rule for ties.
bool nearestInSpace(const MeshSource& source, const MPoint& target, MSpace::Space space, MPoint& closest,
                    int& polygon) {
    // Converted once for the whole mesh, so a vertex shared by several triangles is not
    // transformed again for each of them.
    const std::vector<MPoint> points = source.points(space);
    MBoundingBox box;
    for (const MPoint& point : points) {
        box.expand(point);
    }
    // The tolerance follows the size of the mesh as measured in `space`: a box diagonal of 100
    // units gives 1e-10.
    wfhost::NearestSoFar best(1e-12 * (box.max() - box.min()).length());
    for (int face = 0; face < source.mesh->numPolygons(); ++face) {
        wfhost::forEachTriangle(*source.mesh, face, [&](int a, int b, int c) {
            const MPoint candidate = wfhost::closestPointOnTriangle(target, points[a], points[b], points[c]);
            best.offer(candidate, candidate.distanceTo(target), face);
        });
    }
    // Both outputs are written even if no triangle was offered, so the caller must go by the
    // returned flag.
    closest = best.point;
    polygon = best.polygon;
    return best.found();
}

} // namespace
using wfhost::withMesh;

MStatus MFnMesh::getTriangles(MIntArray& triangleCounts, MIntArray& triangleVertices) const {
    return withMesh(object_, [&](const MeshSource& source) {
        const wfhost::PolyMesh& mesh = *source.mesh;
        triangleCounts.setLength(static_cast<unsigned>(mesh.numPolygons()));
        // Written in place into room for the most there can be, then cut to what was written.
        triangleVertices.setLength(static_cast<unsigned>(3 * wfhost::mostTriangles(mesh)));
        // Taken after setLength, because resizing may move the storage and leave an earlier
        // iterator dangling.
        auto next = triangleVertices.begin();
        for (int polygon = 0; polygon < mesh.numPolygons(); ++polygon) {
            const auto before = next;
            wfhost::forEachTriangle(mesh, polygon, [&](int a, int b, int c) {
                *next++ = a;
                *next++ = b;
                *next++ = c;
            });
            // Three ids are written per triangle: a quad cut in two moves `next` by 6 and counts
            // 2. A polygon that yields no triangles gets 0, so the counts stay aligned with the
            // polygon ids.
            triangleCounts[polygon] = static_cast<int>((next - before) / 3);
        }
        triangleVertices.setLength(static_cast<unsigned>(next - triangleVertices.begin()));
        return MStatus(MS::kSuccess);
    });
}

MStatus MFnMesh::getPolygonNormal(int polygonId, MVector& normal, MSpace::Space space) const {
    return withMesh(object_, [&](const MeshSource& source) {
        // Valid ids run from 0 to numPolygons() - 1; outside that range `normal` is left as it
        // was.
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
        // The caller's point may be homogeneous, so a copy is divided by its w before distances
        // are measured: (2, 4, 6, 2) is searched as (1, 2, 3).
        MPoint target = toThisPoint;
        target.cartesianize();
        int polygon = -1;
        // A scale of (10, 1, 1), for example, can make a different surface point the nearest.
        // World space without a matrix is the same as object space and can use the tree.
        const bool moved = space == MSpace::kWorld && source.hasWorld;
        // In object space the mesh's tree answers; through a matrix, distances change, so the tree is
        // searched in object space only when there is no matrix in between.
        const bool found = moved ? nearestInSpace(source, target, space, theClosestPoint, polygon)
                                 : source.mesh->triangleTree().nearest(target, theClosestPoint, polygon);
        // The polygon is optional for the caller, and its variable stays unchanged when the mesh
        // has no triangle to offer.
        if (found && closestPolygon != nullptr) {
            *closestPolygon = polygon;
        }
        return found ? MStatus(MS::kSuccess) : MStatus(MS::kFailure);
    });
}
