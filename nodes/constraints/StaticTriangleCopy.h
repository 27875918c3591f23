#pragma once

#include "nodes/constraints/BarycentricBinding.h"

#include <maya/MFnMesh.h>
#include <maya/MObject.h>
#include <maya/MPoint.h>
#include <maya/MPointArray.h>
#include <maya/MSpace.h>
#include <maya/MStatus.h>

// Binding points to a mesh surface by closest point, on a fixed triangulation of the mesh.
namespace weftrix {

// A new mesh data object made of the triangles of every polygon of `mesh` that has a valid triangulation,
// in the host's triangulation, over all of the mesh's points in `space`: the copy's vertex ids are the
// mesh's own, and its polygon ids count the triangles. Fails when the host cannot read or build the mesh.
MObject makeStaticTriangleCopy(const MObject& mesh, MSpace::Space space, MStatus* status = nullptr);
// The same, over `points`, the mesh's points already read in the space wanted.
MObject makeStaticTriangleCopy(const MFnMesh& mesh, const MPointArray& points, MStatus* status = nullptr);

// A point bound to a triangle: the mesh's vertex ids of the triangle's corners t0, t1, t2 and the weights
// of t0 and t1, so that the bound point is t2 + b0 (t0 - t2) + b1 (t1 - t2).
struct SurfaceBinding {
    int vertexIds[3] = {0, 0, 0};
    BarycentricWeights weights;
    // The bound point, in the copy's space.
    MPoint boundPoint;
};

// Binds `point` to its closest point on a static triangle copy. A triangle without area binds to its corner
// nearest to that point. Fails, changing nothing, when the copy has no triangles or the host's query fails.
MStatus bindToClosestPoint(const MFnMesh& triangleCopy, const MPoint& point, SurfaceBinding& binding);

} // namespace weftrix
