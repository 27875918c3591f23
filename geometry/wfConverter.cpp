// The converter node: a host polygon mesh becomes a garment mesh record.
#include "geometry/wfConverter.h"

#include "geometry/HostArrayConversions.h"
#include "geometry/PolygonTriangles.h"
#include "geometry/TriangleTopology.h"
#include "geometry/wfMeshData.h"

#include "geometry/NodeSetup.h"

#include <maya/MDataBlock.h>
#include <maya/MFloatArray.h>
#include <maya/MFnMesh.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPluginData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MItMeshPolygon.h>

const MTypeId wfConverter::id(0xF0005);
MObject wfConverter::preserveWrinkle;
MObject wfConverter::metricFromUV;
MObject wfConverter::input;
MObject wfConverter::output;

namespace {

// `status` carries the outcome of the creation alone, so the caller tests it before using the
// attribute.
MObject createSwitch(const char* longName, const char* shortName, bool defaultValue, MStatus& status) {
    MFnNumericAttribute numeric;
    MObject attribute =
        numeric.create(longName, shortName, MFnNumericData::kBoolean, defaultValue ? 1.0 : 0.0, &status);
    numeric.setStorable(true);
    numeric.setKeyable(false);
    return attribute;
}

// Appends one polygon to the record's running lists, which must be empty before the first call.
// Triangles and `trianglePatterns` grow together, while `triangleUVs` falls behind as soon as a
// triangle lacks a UV; chooseRestShapeMode relies on that difference.
void appendPolygon(MItMeshPolygon& polygon, MeshGeometry& record) {
    MIntArray vertices;
    polygon.getVertices(vertices);
    for (unsigned corner = 0; corner < vertices.length(); ++corner) {
        record.polygonVertices.push_back(vertices[corner]);
    }
    record.polygonCounts.push_back(static_cast<int>(vertices.length()));

    // Asked once per polygon; an unmapped polygon still contributes its triangles.
    const bool mapped = polygon.hasUVs();
    for (const auto& triangle : orientedPolygonTriangles(polygon)) {
        record.triangles.insert(record.triangles.end(), triangle.begin(), triangle.end());
        record.trianglePatterns.push_back(0);
        if (!mapped) {
            continue;
        }
        // A vertex met at more than one corner takes the UV of the last such corner.
        const int uvs[3] = {cornerUV(polygon, vertices, triangle[0], true),
                            cornerUV(polygon, vertices, triangle[1], true),
                            cornerUV(polygon, vertices, triangle[2], true)};
        // UVs are stored as whole triples or not at all. With 10 triangles and one unmapped,
        // `triangleUVs` holds 27 entries against 30 in `triangles`, and entries after the gap no
        // longer line up with their triangles.
        if (uvs[0] >= 0 && uvs[1] >= 0 && uvs[2] >= 0) {
            record.triangleUVs.insert(record.triangleUVs.end(), std::begin(uvs), std::end(uvs));
        }
    }
}

// The rest-shape mode of every triangle: from the UVs when asked and every triangle has them, else from the
// 3-D shape; the bend rest angle from the current shape when wrinkles are kept, else flat.
int chooseRestShapeMode(const MeshGeometry& record, bool metricFromUVs, bool keepWrinkles,
                        const MString& nodeName) {
    // A mismatch between UV counts and polygon counts falls back to the 3-D shape without the
    // warning below.
    bool fromUVs = metricFromUVs && record.uvCounts.size() == record.polygonCounts.size();
    if (fromUVs && record.triangleUVs.size() != record.triangles.size()) {
        MGlobal::displayWarning(nodeName +
                                ": not every polygon has UVs; the rest shape is taken from the 3-D shape");
        fromUVs = false;
    }
    if (fromUVs) {
        // Mode 1 takes the metric from the UVs and the bend from the current shape; mode 2 takes
        // the metric from the UVs and rests flat.
        return keepWrinkles ? 1 : 2;
    }
    // Modes 3 and 4 are the same pair with the metric from the 3-D shape. The attribute defaults,
    // wrinkles kept and no UV metric, give 3.
    return keepWrinkles ? 3 : 4;
}

} // namespace

void* wfConverter::creator() {
    return new wfConverter();
}

// Attributes are created first, then added to the node, and only then linked by dependencies,
// since Maya accepts a dependency only between attributes the node already has.
MStatus wfConverter::initialize() {
    MStatus status;
    preserveWrinkle = createSwitch("preserveWrinkle", "pw", true, status);
    if (!status) {
        status.perror("ERROR creating Discretizer mesh attribute");
        return status;
    }
    metricFromUV = createSwitch("metricFromUV", "muv", false, status);
    if (!status) {
        status.perror("ERROR creating Discretizer mesh attribute");
        return status;
    }
    MFnTypedAttribute typed;
    input = typed.create("input", "in", MFnData::kMesh, &status);
    if (!status) {
        status.perror("ERROR creating Discretizer curve attribute");
        return status;
    }
    // The function set acts on the attribute it created last, so this must come before `output` is
    // created.
    typed.setReadable(false);
    output = typed.create("output", "out", wfMeshData::id, MObject::kNullObj, &status);
    if (!status) {
        status.perror("ERROR creating Discretizer mesh attribute");
        return status;
    }
    typed.setWritable(false);
    status = addAttributesInOrder({&preserveWrinkle, &metricFromUV, &input, &output});
    if (!status) {
        return status;
    }
    // A change to the mesh or to either switch marks the output for recomputation.
    return declareAffects({&input, &preserveWrinkle, &metricFromUV}, output);
}

// Reads the mesh, creates a new data object, fills its record in place and hands the object to the
// output. An early error return leaves the output handle without new data.
MStatus wfConverter::compute(const MPlug& plug, MDataBlock& block) {
    // This return value tells Maya that the plug is not computed here.
    if (plug != output) {
        return MS::kUnknownParameter;
    }
    const MString nodeName = name();
    MStatus status;
    MDataHandle inputHandle = block.inputValue(input, &status);
    if (!status) {
        return reportNodeError(status, nodeName, ": ERROR in getting input mesh");
    }
    const MObject mesh = inputHandle.asMesh();
    MDataHandle outputHandle = block.outputValue(output, &status);
    if (!status) {
        return reportNodeError(status, nodeName, ": Error in getting data handle");
    }
    MFnPluginData dataFn;
    const MObject data = dataFn.create(wfMeshData::id, &status);
    if (!status) {
        return reportNodeError(status, nodeName, ": Error in creating weftrix mesh data");
    }
    // The cast relies on the object having been created with `wfMeshData::id` just above.
    auto* meshData = static_cast<wfMeshData*>(dataFn.data(&status));
    if (!status || meshData == nullptr) {
        // A null pointer can come with a successful status, so a failure is substituted to keep
        // compute from returning success without data.
        return reportNodeError(status ? MStatus(MS::kFailure) : status, nodeName,
                               ": Error in getting weftrix mesh data");
    }
    MeshGeometry& record = *meshData->geometry;
    buildMeshGeometry(mesh, record);
    // Must follow buildMeshGeometry, because the choice compares the list sizes it fills.
    const int mode = chooseRestShapeMode(record, block.inputValue(metricFromUV).asBool(),
                                         block.inputValue(preserveWrinkle).asBool(), nodeName);
    record.triangleModes.assign(record.triangles.size() / 3, mode);

    outputHandle.set(data);
    status = block.setClean(plug);
    if (!status) {
        return reportNodeError(status, nodeName, ": Error in cleaning output plug");
    }
    return MS::kSuccess;
}

// Fills the record from the mesh, vertex data first, then the per-polygon lists, then the topology
// derived from the finished triangles. The UV coordinates are appended without clearing, so the
// record must arrive with those two lists empty.
void wfConverter::buildMeshGeometry(const MObject& mesh, MeshGeometry& record) {
    MFnMesh meshFn(mesh);
    MPointArray points;
    meshFn.getPoints(points, MSpace::kWorld);
    pointArrayToVector(points, record.positions);

    MFloatArray u;
    MFloatArray v;
    meshFn.getUVs(u, v);
    // Stopping at the shorter array keeps `uCoords` and `vCoords` equal in length.
    for (unsigned i = 0; i < u.length() && i < v.length(); ++i) {
        record.uCoords.push_back(u[i]);
        record.vCoords.push_back(v[i]);
    }

    MIntArray uvCounts;
    MIntArray uvIds;
    // Gives one count per polygon and the UV ids in one run, so a polygon's ids start at the sum
    // of the counts before it.
    meshFn.getAssignedUVs(uvCounts, uvIds);
    intArrayToVector(uvIds, record.uvIds);
    intArrayToVector(uvCounts, record.uvCounts);

    // appendPolygon only adds to these lists, so they are emptied before the walk.
    record.polygonVertices.clear();
    record.polygonCounts.clear();
    record.triangles.clear();
    record.triangleUVs.clear();
    record.trianglePatterns.clear();
    for (MItMeshPolygon polygon(mesh); !polygon.isDone(); polygon.next()) {
        appendPolygon(polygon, record);
    }
    // Every vertex keeps its id, used or not, so the topology is derived over the triangles as they stand.
    deriveTriangleTopology(record);
    // Matches the pattern number 0 that appendPolygon gives each triangle.
    record.patternCount = 1;
}
