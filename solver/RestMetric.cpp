/*
 * Computes a triangle's 2x2 rest metric and perimeter, either from UV coordinates or from 3-D
 * corners, and averages the perimeters into a mean edge length. The triangle's mode picks the
 * source. Both ways store the edge vectors from corner 0 as the columns of the metric. Ids are
 * followed without range tests, so the mesh has to be valid beforehand.
 */
#include "solver/RestMetric.h"

#include <cmath>

#include "solver/forces/Vector3.h"

namespace {

RestMetric metricFromUVs(const MeshGeometry& mesh, const int* uvIds) {
    const auto u = [&](int corner) { return mesh.uCoords[static_cast<std::size_t>(uvIds[corner])]; };
    const auto v = [&](int corner) { return mesh.vCoords[static_cast<std::size_t>(uvIds[corner])]; };
    RestMetric rest;
    // UVs (0, 0), (2, 0), (0, 1) give the rows (2, 0) and (0, 1).
    rest.metric[0] = u(1) - u(0);
    rest.metric[1] = u(2) - u(0);
    rest.metric[2] = v(1) - v(0);
    rest.metric[3] = v(2) - v(0);
    const auto distance = [&](int from, int to) {
        const double du = u(to) - u(from);
        const double dv = v(to) - v(from);
        return std::sqrt(du * du + dv * dv);
    };
    rest.perimeter = distance(0, 1) + distance(0, 2) + distance(1, 2);
    return rest;
}

} // namespace

RestMetric shapeRestMetric(const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    const Vector3 e1 = p1 - p0;
    const Vector3 e2 = p2 - p0;
    // An orthonormal frame of the triangle's plane with its first axis along e1.
    const Vector3 normal = cross(e1, e2);
    const Vector3 axis1 = unitOrZero(e1, length(e1));
    // The cross product of normal and axis1 lies in the plane on e2's side, so metric[3] comes out
    // positive for a proper triangle. Corners (0, 0, 0), (2, 0, 0), (1, 3, 0) give the rows (2, 1)
    // and (0, 3).
    const Vector3 crossAxis = cross(unitOrZero(normal, length(normal)), axis1);
    const Vector3 axis2 = unitOrZero(crossAxis, length(crossAxis));
    RestMetric rest;
    rest.metric[0] = dot(axis1, e1);
    rest.metric[1] = dot(axis1, e2);
    rest.metric[2] = dot(axis2, e1);
    rest.metric[3] = dot(axis2, e2);
    rest.perimeter = length(e1) + length(e2) + length(p2 - p1);
    return rest;
}

namespace {

RestMetric metricFromShape(const MeshGeometry& mesh, const int* corners) {
    const double* positions = mesh.positions.data();
    return shapeRestMetric(Vector3::at(positions, corners[0]), Vector3::at(positions, corners[1]),
                           Vector3::at(positions, corners[2]));
}

} // namespace

RestMetric triangleRestMetric(const MeshGeometry& mesh, int triangle) {
    const auto first = 3 * static_cast<std::size_t>(triangle);
    const int mode = mesh.triangleModes[static_cast<std::size_t>(triangle)];
    // Taking the UV address only in the first case lets triangleUVs be shorter when later
    // triangles use their positions.
    return mode <= 2 ? metricFromUVs(mesh, &mesh.triangleUVs[first])
                     : metricFromShape(mesh, &mesh.triangles[first]);
}

double meanRestEdgeLength(const MeshGeometry& mesh) {
    const int triangleCount = mesh.triangleCount();
    double perimeterSum = 0.0;
    for (int t = 0; t < triangleCount; ++t) {
        perimeterSum += triangleRestMetric(mesh, t).perimeter;
    }
    // A single 3-4-5 triangle gives 12 / 3 = 4.
    return triangleCount > 0 ? perimeterSum / (3.0 * triangleCount) : 0.0;
}
