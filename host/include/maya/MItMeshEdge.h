#pragma once

#include <maya/MDagPath.h>
#include <maya/MIntArray.h>
#include <maya/MObject.h>
#include <maya/MPoint.h>
#include <maya/MSpace.h>

#include <memory>

namespace wfhost {
class MeshWalk;
}

// Walks the edges of a mesh (all of them or those of an edge component) in ascending order. Edges are
// numbered in the order they are first met while walking the polygons and each polygon's sides; an edge's
// vertex 0 is where that first side starts.
class MItMeshEdge {
public:
    explicit MItMeshEdge(const MObject& polyObject, MStatus* status = nullptr);
    explicit MItMeshEdge(const MDagPath& polyObject, const MObject& component = MObject::kNullObj,
                         MStatus* status = nullptr);
    MItMeshEdge(const MItMeshEdge&) = delete;
    MItMeshEdge& operator=(const MItMeshEdge&) = delete;
    ~MItMeshEdge();

    bool isDone(MStatus* status = nullptr) const;
    MStatus next();
    MStatus reset();
    int count(MStatus* status = nullptr) const;
    int index(MStatus* status = nullptr) const;
    // The vertex id at end 0 or 1.
    int index(int which, MStatus* status = nullptr) const;
    MStatus setIndex(int index, int& previousIndex);
    MPoint point(int which, MSpace::Space space = MSpace::kObject, MStatus* status = nullptr) const;
    // The polygons on the edge, ascending; returns their number.
    int getConnectedFaces(MIntArray& faces, MStatus* status = nullptr) const;
    MStatus numConnectedFaces(int& faceCount) const;
    bool onBoundary(MStatus* status = nullptr) const;

private:
    std::unique_ptr<wfhost::MeshWalk> walk_;
};
