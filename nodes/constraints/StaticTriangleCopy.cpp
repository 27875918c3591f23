// The static triangle copy of a mesh and the closest-point binding of points to it.
#include "nodes/constraints/StaticTriangleCopy.h"

#include "nodes/constraints/PointVectors.h"

#include <maya/MFnMeshData.h>
#include <maya/MIntArray.h>
#include <maya/MPointArray.h>

namespace weftrix {
namespace {

// Turns a mesh into a mesh whose polygons are all triangles, then binds points to it by
// closest-point query. The copy keeps the source's vertex numbering, so ids found on the copy can
// be stored and later applied to the original mesh. A binding holds ids and weights, from which
// the point can be rebuilt after the mesh deforms.
MStatus report(MStatus* status, const MStatus& value) {
    if (status != nullptr) {
        *status = value;
    }
    return value;
}

} // namespace

MObject makeStaticTriangleCopy(const MObject& mesh, MSpace::Space space, MStatus* status) {
    MStatus readStatus;
    const MFnMesh meshFn(mesh, &readStatus);
    MPointArray points;
    if (!readStatus || !meshFn.getPoints(points, space)) {
        report(status, MS::kFailure);
        return MObject::kNullObj;
    }
    return makeStaticTriangleCopy(meshFn, points, status);
}

MObject makeStaticTriangleCopy(const MFnMesh& mesh, const MPointArray& points, MStatus* status) {
    MIntArray trianglesPerPolygon;
    MIntArray connects;
    // A polygon without a valid triangulation has no triangles here.
    if (!mesh.getTriangles(trianglesPerPolygon, connects)) {
        report(status, MS::kFailure);
        return MObject::kNullObj;
    }
    // One entry of 3 per triangle: 12 connects give four polygons.
    const MIntArray counts(connects.length() / 3, 3);
    MStatus createStatus;
    MFnMeshData dataFn;
    MObject copy = dataFn.create(&createStatus);
    if (createStatus) {
        MFnMesh copyFn;
        // All points go in, even those no triangle uses, since dropping one would shift the ids
        // after it.
        copyFn.create(static_cast<int>(points.length()), static_cast<int>(counts.length()), points, counts,
                      connects, copy, &createStatus);
    }
    report(status, createStatus);
    return createStatus ? copy : MObject::kNullObj;
}

MStatus bindToClosestPoint(const MFnMesh& triangleCopy, const MPoint& point, SurfaceBinding& binding) {
    MPoint closest;
    int triangle = -1;
    // The copy's own coordinates are its object space, whichever space its points were read in.
    MStatus status = triangleCopy.getClosestPoint(point, closest, MSpace::kObject, &triangle);
    MIntArray ids;
    if (status) {
        // Each polygon of the copy is one triangle, so this yields its corners.
        status = triangleCopy.getPolygonVertices(triangle, ids);
    }
    if (!status || ids.length() != 3) {
        return MS::kFailure;
    }
    MPoint corners[3];
    for (int k = 0; k < 3; ++k) {
        if (!triangleCopy.getPoint(ids[k], corners[k])) {
            return MS::kFailure;
        }
    }
    const Vector3 p0 = toVector3(corners[0]);
    const Vector3 p1 = toVector3(corners[1]);
    const Vector3 p2 = toVector3(corners[2]);
    // The weights describe the closest point on the surface, not the point that was passed in.
    const BarycentricWeights weights = barycentricWeights(p0, p1, p2, toVector3(closest));
    const Vector3 bound = pointFromWeights(p0, p1, p2, weights);
    for (int k = 0; k < 3; ++k) {
        // The binding is written only from here on, after the last step that can fail.
        binding.vertexIds[k] = ids[k];
    }
    binding.weights = weights;
    binding.boundPoint = MPoint(bound.x, bound.y, bound.z);
    return MS::kSuccess;
}

} // namespace weftrix
