#pragma once

#include <maya/MDagPath.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MSpace.h>

#include "geometry/GeometryObjects.h"

#include <memory>
#include <vector>

namespace wfhost {

// What a mesh function set or iterator reads: the mesh and the matrix that world space applies. A mesh
// data object gives its own mesh and attached matrix; a mesh node (or a path to one) gives the mesh on its
// outMesh, evaluated at the normal context, and its world matrix.
struct MeshSource {
    std::shared_ptr<const PolyMesh> mesh;
    MMatrix world;
    bool hasWorld = false;

    bool valid() const { return mesh != nullptr; }
    MPoint point(int vertex, MSpace::Space space) const;
    // The points of all vertices in the space.
    std::vector<MPoint> points(MSpace::Space space) const;
    // The same, written over `destination`, which holds a point for every vertex.
    void copyPoints(MSpace::Space space, std::vector<MPoint>::iterator destination) const;
};

MeshSource meshSource(const MObject& meshOrData);
MeshSource meshSource(const MDagPath& path);
// The vertex positions of a polygon in the space.
std::vector<MPoint> polygonPoints(const PolyMesh& mesh, int polygon, const std::vector<MPoint>& points);

} // namespace wfhost
