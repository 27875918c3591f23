#pragma once

#include <maya/MDagPath.h>
#include <maya/MIntArray.h>
#include <maya/MObject.h>
#include <maya/MPointArray.h>
#include <maya/MSpace.h>
#include <maya/MString.h>
#include <maya/MTypes.h>
#include <maya/MVector.h>

#include <memory>

namespace wfhost {
class MeshWalk;
}

// Walks the polygons of a mesh (data, node or path; all polygons or those of a polygon component) in
// ascending order. The mesh is read when the iterator is made.
//
// Triangulation: a polygon without area has none; a convex polygon is cut as a fan from its corner 0; any
// other by ear clipping (each round the first convex corner, in corner order, whose triangle holds no other
// corner). Triangles follow the polygon's winding; the choice is made in object space.
class MItMeshPolygon {
public:
    explicit MItMeshPolygon(const MObject& polyObject, MStatus* status = nullptr);
    explicit MItMeshPolygon(const MDagPath& polyObject, const MObject& component = MObject::kNullObj,
                            MStatus* status = nullptr);
    MItMeshPolygon(const MItMeshPolygon&) = delete;
    MItMeshPolygon& operator=(const MItMeshPolygon&) = delete;
    ~MItMeshPolygon();

    bool isDone(MStatus* status = nullptr) const;
    MStatus next();
    MStatus reset();
    int count(MStatus* status = nullptr) const;
    int index(MStatus* status = nullptr) const;
    MStatus setIndex(int index, int& previousIndex);

    unsigned polygonVertexCount(MStatus* status = nullptr) const;
    int vertexIndex(int localVertex, MStatus* status = nullptr) const;
    MStatus getVertices(MIntArray& vertices) const;
    // The edge of each side, from corner i to corner i + 1; a side between two corners on one vertex has
    // no edge and is left out.
    MStatus getEdges(MIntArray& edges) const;
    MPoint point(int localVertex, MSpace::Space space = MSpace::kObject, MStatus* status = nullptr) const;
    MStatus getPoints(MPointArray& points, MSpace::Space space = MSpace::kObject) const;
    MPoint center(MSpace::Space space = MSpace::kObject, MStatus* status = nullptr) const;
    // The unit Newell normal from the points in the space; zero for a polygon without area.
    MStatus getNormal(MVector& normal, MSpace::Space space = MSpace::kObject) const;
    bool onBoundary(MStatus* status = nullptr) const;

    bool hasValidTriangulation(MStatus* status = nullptr) const;
    MStatus numTriangles(int& triangleCount) const;
    // A triangle's corner points in the space and the mesh's vertex ids of its corners.
    MStatus getTriangle(int localTriangle, MPointArray& points, MIntArray& vertexList,
                        MSpace::Space space = MSpace::kObject) const;
    MStatus getTriangles(MPointArray& points, MIntArray& vertexList,
                         MSpace::Space space = MSpace::kObject) const;

    // Whether every corner of the polygon is mapped in the UV set.
    bool hasUVs(MStatus* status = nullptr) const;
    MStatus getUVIndex(int localVertex, int& uvIndex, const MString* uvSet = nullptr) const;
    MStatus getUV(int localVertex, float2& uv, const MString* uvSet = nullptr) const;

private:
    std::unique_ptr<wfhost::MeshWalk> walk_;
};
