// Box, sphere and floor collider records for the contact tests.
#include "tests/solver/ColliderMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <utility>

ColliderInput colliderFromMesh(std::vector<double> points, std::vector<int> triangles) {
    ColliderInput collider;
    collider.active = true;
    collider.friction = 1.0;
    collider.priority = 1;
    collider.points = std::move(points);
    collider.triangles = std::move(triangles);
    std::map<std::pair<int, int>, int> edgeIds;
    for (std::size_t t = 0; t < collider.triangles.size() / 3; ++t) {
        for (int corner = 0; corner < 3; ++corner) {
            const int a = collider.triangles[3 * t + corner];
            const int b = collider.triangles[3 * t + (corner + 1) % 3];
            const auto [found, inserted] = edgeIds.try_emplace({std::min(a, b), std::max(a, b)},
                                                               static_cast<int>(collider.edges.size() / 2));
            if (inserted) {
                collider.edges.insert(collider.edges.end(), {a, b});
                collider.edgeTriangles.insert(collider.edgeTriangles.end(), {static_cast<int>(t), -1});
            } else {
                collider.edgeTriangles[2 * found->second + 1] = static_cast<int>(t);
            }
        }
    }
    collider.collide.assign(collider.points.size() / 3, 1);
    return collider;
}

ColliderInput boxCollider(const double (&center)[3], const double (&half)[3]) {
    std::vector<double> points;
    for (int k = 0; k < 8; ++k) {
        for (int a = 0; a < 3; ++a) {
            points.push_back(center[a] + ((k >> a) & 1 ? half[a] : -half[a]));
        }
    }
    // Corner k has bit 0 for +x, bit 1 for +y, bit 2 for +z.
    return colliderFromMesh(points, {0, 4, 6, 0, 6, 2,   // -x
                                     1, 3, 7, 1, 7, 5,   // +x
                                     0, 1, 5, 0, 5, 4,   // -y
                                     2, 6, 7, 2, 7, 3,   // +y
                                     0, 2, 3, 0, 3, 1,   // -z
                                     4, 5, 7, 4, 7, 6}); // +z
}

ColliderInput sphereCollider(const double (&center)[3], double radius, int segments, int rings) {
    std::vector<double> points;
    const double pi = std::numbers::pi;
    points.insert(points.end(), {center[0], center[1] + radius, center[2]});
    for (int r = 1; r < rings; ++r) {
        const double polar = pi * r / rings;
        for (int s = 0; s < segments; ++s) {
            const double around = 2.0 * pi * s / segments;
            points.insert(points.end(), {center[0] + radius * std::sin(polar) * std::cos(around),
                                         center[1] + radius * std::cos(polar),
                                         center[2] + radius * std::sin(polar) * std::sin(around)});
        }
    }
    points.insert(points.end(), {center[0], center[1] - radius, center[2]});
    const int south = static_cast<int>(points.size() / 3) - 1;
    const auto ring = [segments](int r, int s) { return 1 + (r - 1) * segments + (s % segments); };
    std::vector<int> triangles;
    for (int s = 0; s < segments; ++s) {
        triangles.insert(triangles.end(), {0, ring(1, s + 1), ring(1, s)});
        for (int r = 1; r + 1 < rings; ++r) {
            triangles.insert(triangles.end(), {ring(r, s), ring(r, s + 1), ring(r + 1, s + 1)});
            triangles.insert(triangles.end(), {ring(r, s), ring(r + 1, s + 1), ring(r + 1, s)});
        }
        triangles.insert(triangles.end(), {ring(rings - 1, s), ring(rings - 1, s + 1), south});
    }
    return colliderFromMesh(points, triangles);
}

ColliderInput floorCollider(double y, double x0, double z0, double x1, double z1) {
    return colliderFromMesh({x0, y, z0, x1, y, z0, x1, y, z1, x0, y, z1}, {0, 2, 1, 0, 3, 2});
}

void translate(ColliderInput& collider, const double (&offset)[3]) {
    for (std::size_t k = 0; k < collider.points.size(); ++k) {
        collider.points[k] += offset[k % 3];
    }
}

void turnAboutVertical(ColliderInput& collider, double cx, double cz, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (std::size_t k = 0; k < collider.points.size(); k += 3) {
        const double x = collider.points[k] - cx;
        const double z = collider.points[k + 2] - cz;
        collider.points[k] = cx + c * x - s * z;
        collider.points[k + 2] = cz + s * x + c * z;
    }
}
