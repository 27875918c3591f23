/*
 * Computes polygon and vertex normals of a mesh. Corner positions are read through
 * MeshSource::point, so the space's transform is applied before any normal or angle is taken. A
 * vertex normal adds up the unit normals of the polygons that vertexFaces() lists for it, and only
 * the sum is normalised.
 */
#include "geometry/MeshNormals.h"

#include "geometry/PolygonGeometry.h"

namespace wfhost {

namespace {

MVector unit(MVector vector) {
    const double length = vector.length();
    // The length test avoids dividing zero by zero, which would spread NaN into a vertex's sum.
    return length > 0.0 ? vector / length : MVector();
}

std::vector<MPoint> cornerPoints(const MeshSource& source, int polygon, MSpace::Space space) {
    const PolyMesh& mesh = *source.mesh;
    const int* corners = mesh.polygons.row(polygon);
    std::vector<MPoint> points(mesh.polygons.rowSize(polygon));
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i] = source.point(corners[i], space);
    }
    return points;
}

double cornerAngle(const MeshSource& source, int polygon, int vertex, MSpace::Space space) {
    const int* corners = source.mesh->polygons.row(polygon);
    const std::vector<MPoint> points = cornerPoints(source, polygon, space);
    const int count = static_cast<int>(points.size());
    for (int i = 0; i < count; ++i) {
        // The first matching corner decides, so a polygon that repeats the vertex is weighted by
        // that corner alone.
        if (corners[i] == vertex) {
            // Adding count keeps the left operand of % from going negative: in a quad, corner 0
            // has neighbours 3 and 1.
            return (points[(i + count - 1) % count] - points[i]).angle(points[(i + 1) % count] - points[i]);
        }
    }
    return 0.0;
}

} // namespace

MVector polygonNormal(const MeshSource& source, int polygon, MSpace::Space space) {
    const std::vector<MPoint> points = cornerPoints(source, polygon, space);
    return unit(newellNormal(points.data(), static_cast<int>(points.size())));
}

MVector vertexNormal(const MeshSource& source, int vertex, MSpace::Space space, bool angleWeighted) {
    const IndexTable& faces = source.mesh->vertexFaces();
    MVector sum;
    for (int i = 0; i < faces.rowSize(vertex); ++i) {
        const int polygon = faces.row(vertex)[i];
        const double weight = angleWeighted ? cornerAngle(source, polygon, vertex, space) : 1.0;
        sum += polygonNormal(source, polygon, space) * weight;
    }
    return unit(sum);
}

} // namespace wfhost
