#pragma once

#include <maya/MColor.h>
#include <maya/MColorArray.h>
#include <maya/MDagPath.h>
#include <maya/MFloatArray.h>
#include <maya/MFnBase.h>
#include <maya/MIntArray.h>
#include <maya/MPointArray.h>
#include <maya/MSpace.h>
#include <maya/MString.h>
#include <maya/MTypes.h>
#include <maya/MVector.h>

class MDGModifier;

// Works on a polygon mesh: a mesh data object, a mesh node, or a path to one. On a node or path the mesh is
// the node's evaluated outMesh and world space is the node's world matrix; on data, world space applies the
// matrix that a shape's world output attached (none: world space is object space). Edits apply to mesh data
// only; a node's mesh is changed through its plugs.
//
// One UV set ("map1") and one colour set ("colorSet1", made by the first setVertexColors) exist; other set
// names are refused.
class MFnMesh : public MFnBase {
public:
    enum MColorRepresentation { kAlpha = 1, kRGB = 3, kRGBA = 4 };

    MFnMesh() = default;
    explicit MFnMesh(const MObject& object, MStatus* status = nullptr);
    explicit MFnMesh(const MDagPath& path, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kMesh; }
    MStatus setObject(const MObject& object) override;
    MStatus setObject(const MDagPath& path);

    // Builds the mesh into a mesh data object (`parentOrOwner`), which it returns. Every vertex is kept in
    // its place, used or not. Refused when the counts disagree, a polygon has fewer than three corners or
    // names a missing vertex, or the owner is not mesh data.
    MObject create(int numVertices, int numPolygons, const MPointArray& vertexArray,
                   const MIntArray& polygonCounts, const MIntArray& polygonConnects,
                   const MObject& parentOrOwner = MObject::kNullObj, MStatus* status = nullptr);
    MObject create(int numVertices, int numPolygons, const MPointArray& vertexArray,
                   const MIntArray& polygonCounts, const MIntArray& polygonConnects,
                   const MFloatArray& uArray, const MFloatArray& vArray,
                   const MObject& parentOrOwner = MObject::kNullObj, MStatus* status = nullptr);
    // Copies a mesh (data or node) into a mesh data object, without any attached matrix.
    MObject copy(const MObject& source, const MObject& parentOrOwner = MObject::kNullObj,
                 MStatus* status = nullptr);

    int numVertices(MStatus* status = nullptr) const;
    int numPolygons(MStatus* status = nullptr) const;
    int numEdges(MStatus* status = nullptr) const;
    int numFaceVertices(MStatus* status = nullptr) const;
    int polygonVertexCount(int polygonId, MStatus* status = nullptr) const;
    MStatus getPolygonVertices(int polygonId, MIntArray& vertexList) const;
    MStatus getVertices(MIntArray& vertexCount, MIntArray& vertexList) const;
    MStatus getEdgeVertices(int edgeId, int2& vertexList) const;

    MStatus getPoints(MPointArray& vertexArray, MSpace::Space space = MSpace::kObject) const;
    MStatus setPoints(const MPointArray& vertexArray, MSpace::Space space = MSpace::kObject);
    MStatus getPoint(int vertexId, MPoint& position, MSpace::Space space = MSpace::kObject) const;
    MStatus setPoint(int vertexId, const MPoint& position, MSpace::Space space = MSpace::kObject);

    // The number of triangles of each polygon's triangulation (none for a polygon without a valid one) and
    // the mesh's vertex ids of their corners, polygon by polygon.
    MStatus getTriangles(MIntArray& triangleCounts, MIntArray& triangleVertices) const;
    // The unit Newell normal of the polygon, from its points in the space; zero for a polygon without area.
    MStatus getPolygonNormal(int polygonId, MVector& normal, MSpace::Space space = MSpace::kObject) const;
    // The normalised sum of the unit normals of the polygons around the vertex, each weighted by the
    // polygon's angle at the vertex when `angleWeighted` is set.
    MStatus getVertexNormal(int vertexId, bool angleWeighted, MVector& normal,
                            MSpace::Space space = MSpace::kObject) const;
    // The nearest point on the triangles of the polygons that have a valid triangulation (what testing every
    // triangle gives; a tree over the triangles, kept with the mesh, answers object-space queries); of
    // polygons equally near (to within 1e-12 of the mesh's size) the lowest numbered wins. Fails for a
    // mesh without triangles.
    MStatus getClosestPoint(const MPoint& toThisPoint, MPoint& theClosestPoint,
                            MSpace::Space space = MSpace::kObject, int* closestPolygon = nullptr) const;

    int numUVs(MStatus* status = nullptr) const;
    MString currentUVSetName(MStatus* status = nullptr) const;
    MStatus getUVs(MFloatArray& uArray, MFloatArray& vArray, const MString* uvSet = nullptr) const;
    MStatus setUVs(const MFloatArray& uArray, const MFloatArray& vArray, const MString* uvSet = nullptr);
    // Maps the polygons' corners: a count per polygon (0, or its corner count) and a UV id per mapped
    // corner. Refused, changing nothing, when the counts or ids do not fit the mesh.
    MStatus assignUVs(const MIntArray& uvCounts, const MIntArray& uvIds, const MString* uvSet = nullptr);
    MStatus getAssignedUVs(MIntArray& uvCounts, MIntArray& uvIds, const MString* uvSet = nullptr) const;

    MString currentColorSetName(MStatus* status = nullptr) const;
    MStatus setVertexColors(const MColorArray& colors, const MIntArray& vertexList,
                            MDGModifier* modifier = nullptr, MColorRepresentation representation = kRGBA);
    // One colour per vertex; a vertex without a colour gets `defaultUnsetColor` or (-1, -1, -1, -1). Fails
    // with no colours when the mesh has no colour set.
    MStatus getVertexColors(MColorArray& colors, const MString* colorSet = nullptr,
                            const MColor* defaultUnsetColor = nullptr) const;
};
