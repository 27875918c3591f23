// Reads one collider's record: values, maps, points and, for a rebuild, its triangles and edges.
#include "nodes/solver/ColliderRecords.h"

#include "geometry/HostArrayConversions.h"
#include "nodes/solver/PlugReading.h"
#include "nodes/solver/ReferenceFrame.h"

#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MItMeshEdge.h>
#include <maya/MItMeshPolygon.h>
#include <maya/MPointArray.h>

namespace {

// A new collider node's settings.
constexpr bool kDefaultActive = true;
constexpr double kDefaultFriction = 0.0;
constexpr int kDefaultPriority = 1;
// The friction attribute is entered on a scale of 0 to 1000.
constexpr double kFrictionScale = 0.001;
// What the collider node fills its maps with for vertices nobody painted.
constexpr double kCollisionFill = 1.0;
constexpr double kFrictionFill = 1.0;
constexpr double kPriorityFill = 0.0;

void readValues(const MObject& node, const MDGContext& context, ColliderInput& record) {
    record.active = readBool(node, "active", context).value_or(kDefaultActive);
    record.friction = readDouble(node, "friction", context).value_or(kDefaultFriction) * kFrictionScale;
    record.priority = readInt(node, "priority", context).value_or(kDefaultPriority);
}

// One value per point: the map's, then the fill value past its end.
std::vector<double> perPoint(const MObject& node, const char* name, const MDGContext& context,
                             std::size_t pointCount, double fill) {
    const MDoubleArray map = readDoubleArray(node, name, context).value_or(MDoubleArray());
    std::vector<double> values(pointCount, fill);
    const std::size_t given = std::min<std::size_t>(map.length(), pointCount);
    for (std::size_t j = 0; j < given; ++j) {
        values[j] = map[static_cast<unsigned>(j)];
    }
    return values;
}

void readMaps(const MObject& node, const MDGContext& context, ColliderInput& record) {
    const std::size_t pointCount = record.points.size() / 3;
    const std::vector<double> collision = perPoint(node, "collisionMap", context, pointCount, kCollisionFill);
    record.collide.resize(pointCount);
    for (std::size_t j = 0; j < pointCount; ++j) {
        // A value that is not a number compares false: that point does not collide.
        record.collide[j] = collision[j] >= 0.5 ? 1 : 0;
    }
    record.frictionMap = perPoint(node, "frictionMap", context, pointCount, kFrictionFill);
    record.priorityMap = perPoint(node, "priorityMap", context, pointCount, kPriorityFill);
    const MIntArray regions = readIntArray(node, "collisionRegionMap", context).value_or(MIntArray());
    record.collisionRegionMap.assign(regions.begin(), regions.end());
}

void readPoints(const MObject& mesh, const ReferenceFrame& frame, ColliderInput& record) {
    MPointArray points;
    MFnMesh(mesh).getPoints(points, MSpace::kWorld);
    if (frame.connected()) {
        for (unsigned i = 0; i < points.length(); ++i) {
            points[i] = frame.point(points[i]);
        }
    }
    pointArrayToVector(points, record.points);
}

// Every triangle of every polygon with a triangulation, turned where needed so that its corners run along
// the polygon's normal; a triangle without area keeps the host's order.
void readTriangles(const MObject& mesh, ColliderInput& record) {
    for (MItMeshPolygon polygon(mesh); !polygon.isDone(); polygon.next()) {
        if (!polygon.hasValidTriangulation()) {
            continue;
        }
        MVector normal;
        polygon.getNormal(normal, MSpace::kWorld);
        int triangleCount = 0;
        polygon.numTriangles(triangleCount);
        for (int t = 0; t < triangleCount; ++t) {
            MPointArray corners;
            MIntArray ids;
            if (!polygon.getTriangle(t, corners, ids, MSpace::kWorld) || ids.length() != 3) {
                continue;
            }
            const bool alongNormal = ((corners[1] - corners[0]) ^ (corners[2] - corners[0])) * normal >= 0.0;
            record.triangles.push_back(ids[0]);
            record.triangles.push_back(alongNormal ? ids[1] : ids[2]);
            record.triangles.push_back(alongNormal ? ids[2] : ids[1]);
        }
    }
}

// The edges of the record's triangles in the host's edge order, each with its first two triangles (-1
// second on a border), from a triangle mesh made for the purpose and dropped afterwards.
void readEdges(ColliderInput& record) {
    const int pointCount = static_cast<int>(record.points.size() / 3);
    const int triangleCount = static_cast<int>(record.triangles.size() / 3);
    MPointArray points;
    for (int i = 0; i < pointCount; ++i) {
        points.append(MPoint(record.points[3 * i], record.points[3 * i + 1], record.points[3 * i + 2]));
    }
    MIntArray counts(static_cast<unsigned>(triangleCount), 3);
    const MIntArray corners(record.triangles.data(), static_cast<unsigned>(record.triangles.size()));
    MObject triangleMesh = MFnMeshData().create();
    MStatus status;
    MFnMesh().create(pointCount, triangleCount, points, counts, corners, triangleMesh, &status);
    if (!status) {
        return;
    }
    for (MItMeshEdge edge(triangleMesh); !edge.isDone(); edge.next()) {
        MIntArray faces;
        edge.getConnectedFaces(faces);
        if (faces.length() == 0) {
            continue;
        }
        record.edgeTriangles.push_back(faces[0]);
        record.edgeTriangles.push_back(faces.length() > 1 ? faces[1] : -1);
        record.edges.push_back(edge.index(0));
        record.edges.push_back(edge.index(1));
    }
}

} // namespace

ColliderInput colliderRecord(const MObject& node, const MObject& mesh, const ReferenceFrame& frame,
                             const MDGContext& context, bool withTopology) {
    ColliderInput record;
    readValues(node, context, record);
    readPoints(mesh, frame, record);
    if (withTopology) {
        readTriangles(mesh, record);
        readEdges(record);
    }
    readMaps(node, context, record);
    return record;
}
