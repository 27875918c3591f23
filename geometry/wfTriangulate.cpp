// The triangulate node: polygons become oriented triangles, the triangulation kept while the polygons stay.
#include "geometry/wfTriangulate.h"

#include "geometry/HostArrayConversions.h"
#include "geometry/NodeSetup.h"
#include "geometry/PolygonTriangles.h"

#include <maya/MDataBlock.h>
#include <maya/MFloatArray.h>
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MItMeshPolygon.h>
#include <maya/MPointArray.h>

// Turns a polygon mesh into triangles and keeps the result between evaluations. compute compares
// the input's vertex list with the cached one and calls rebuild only when they differ; points and
// UV values are read afresh each time, so a mesh that merely deforms reuses its triangles. The
// cached arrays hold ids into the input's points and UVs, which is why the output can take over
// both unchanged.
const MTypeId wfTriangulate::id(0xF0014);
MObject wfTriangulate::input;
MObject wfTriangulate::output;

void* wfTriangulate::creator() {
    return new wfTriangulate();
}

MStatus wfTriangulate::initialize() {
    MFnTypedAttribute typed;
    input = typed.create("input", "in", MFnData::kMesh);
    // Must precede the creation of output, because the setters act on the latest attribute.
    typed.setReadable(false);
    output = typed.create("output", "out", MFnData::kMesh);
    typed.setWritable(false);
    typed.setStorable(false);
    const MStatus status = addAttributesInOrder({&input, &output});
    if (!status) {
        return status;
    }
    return declareAffects({&input}, output);
}

// Refills the caches from the mesh. The vertex list is stored with them as the key for the next
// comparison, so the two must change together.
void wfTriangulate::rebuild(const MObject& mesh, const MIntArray& polygonVertices) {
    ++rebuildCount_;
    cachedPolygonVertices = polygonVertices;
    cachedTriangleVertices.clear();
    cachedTriangleCounts.clear();
    cachedUVCounts.clear();
    cachedUVIds.clear();
    for (MItMeshPolygon polygon(mesh); !polygon.isDone(); polygon.next()) {
        MIntArray corners;
        polygon.getVertices(corners);
        for (const auto& triangle : orientedPolygonTriangles(polygon)) {
            int uvs[3];
            bool mapped = true;
            for (int k = 0; k < 3; ++k) {
                cachedTriangleVertices.append(triangle[k]);
                // A vertex met at more than one corner takes the UV of the first such corner.
                uvs[k] = cornerUV(polygon, corners, triangle[k], false);
                mapped = mapped && uvs[k] >= 0;
            }
            cachedTriangleCounts.append(3);
            // An unmapped triangle gets a count of zero and adds no ids below, so the number of
            // ids stays equal to the sum of the counts, as assignUVs needs.
            cachedUVCounts.append(mapped ? 3 : 0);
            for (int k = 0; mapped && k < 3; ++k) {
                cachedUVIds.append(uvs[k]);
            }
        }
    }
}

MStatus wfTriangulate::compute(const MPlug& plug, MDataBlock& block) {
    if (plug != output) {
        return MS::kUnknownParameter;
    }
    MStatus status;
    MDataHandle inputHandle = block.inputValue(input, &status);
    if (!status) {
        MGlobal::displayError("Node wfTriangulate cannot get input\n");
        return MS::kSuccess;
    }
    const MObject mesh = inputHandle.asMesh();
    MFnMesh inputFn(mesh);
    MIntArray polygonCounts;
    MIntArray polygonVertices;
    inputFn.getVertices(polygonCounts, polygonVertices);
    // The cache starts out empty, so the first mesh with polygons always triggers a rebuild.
    if (!intArraysEqual(polygonVertices, cachedPolygonVertices)) {
        rebuild(mesh, polygonVertices);
    }

    MPointArray points;
    inputFn.getPoints(points, MSpace::kWorld);
    MFloatArray u;
    MFloatArray v;
    inputFn.getUVs(u, v);
    MFnMeshData dataFn;
    const MObject data = dataFn.create();
    MFnMesh outputFn;
    // The output has as many points as the input, since triangulating adds no vertices; only the
    // faces differ.
    outputFn.create(static_cast<int>(points.length()), static_cast<int>(cachedTriangleCounts.length()),
                    points, cachedTriangleCounts, cachedTriangleVertices, u, v, data, &status);
    if (!status) {
        MGlobal::displayError("Node wfTriangulate cannot generate output\n");
        return MS::kFailure;
    }
    // Comes after create, which receives the UV values but not which corner uses which.
    outputFn.assignUVs(cachedUVCounts, cachedUVIds);
    block.outputValue(output).set(data);
    block.setClean(plug);
    return MS::kSuccess;
}
