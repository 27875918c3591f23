#pragma once

#include <maya/MColor.h>
#include <maya/MDagPath.h>
#include <maya/MIntArray.h>
#include <maya/MObject.h>
#include <maya/MPoint.h>
#include <maya/MSpace.h>
#include <maya/MString.h>
#include <maya/MVector.h>

#include <memory>

namespace wfhost {
class MeshWalk;
}

// Walks the vertices of a mesh (all of them or those of a vertex component) in ascending order.
class MItMeshVertex {
public:
    explicit MItMeshVertex(const MObject& polyObject, MStatus* status = nullptr);
    explicit MItMeshVertex(const MDagPath& polyObject, const MObject& component = MObject::kNullObj,
                           MStatus* status = nullptr);
    MItMeshVertex(const MItMeshVertex&) = delete;
    MItMeshVertex& operator=(const MItMeshVertex&) = delete;
    ~MItMeshVertex();

    bool isDone(MStatus* status = nullptr) const;
    MStatus next();
    MStatus reset();
    int count(MStatus* status = nullptr) const;
    int index(MStatus* status = nullptr) const;
    MStatus setIndex(int index, int& previousIndex);

    MPoint position(MSpace::Space space = MSpace::kObject, MStatus* status = nullptr) const;
    // The normalised sum of the unit normals of the polygons around the vertex.
    MStatus getNormal(MVector& normal, MSpace::Space space = MSpace::kObject) const;
    // On an edge that has one polygon.
    bool onBoundary(MStatus* status = nullptr) const;
    // The other ends of the vertex's edges, in ascending edge order.
    MStatus getConnectedVertices(MIntArray& vertices) const;
    MStatus getConnectedEdges(MIntArray& edges) const;
    MStatus getConnectedFaces(MIntArray& faces) const;
    bool hasColor(MStatus* status = nullptr) const;
    MStatus getColor(MColor& color, const MString* colorSetName = nullptr) const;

private:
    std::unique_ptr<wfhost::MeshWalk> walk_;
};
