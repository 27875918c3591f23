// Collider records of the samples: any triangle mesh, and a latitude-longitude sphere.
#include "app/SampleColliders.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

// Takes both arrays by value and moves them into the record, then walks the triangles' sides once
// to number the edges in first-seen order.
ColliderInput colliderFromMesh(std::vector<double> points, std::vector<int> triangles) {
    ColliderInput collider;
    collider.active = true;
    collider.friction = 1.0;
    collider.priority = 1;
    collider.points = std::move(points);
    collider.triangles = std::move(triangles);
    // Keyed by the smaller vertex id first, so that the side (5, 2) of one triangle and (2, 5) of
    // its neighbour find the same edge.
    std::map<std::pair<int, int>, int> edgeIds;
    for (std::size_t t = 0; t < collider.triangles.size() / 3; ++t) {
        for (int corner = 0; corner < 3; ++corner) {
            const int a = collider.triangles[3 * t + corner];
            const int b = collider.triangles[3 * t + (corner + 1) % 3];
            // The candidate id is the number of edges stored so far; it is dropped when the edge
            // is already known.
            const auto [found, inserted] = edgeIds.try_emplace({std::min(a, b), std::max(a, b)},
                                                               static_cast<int>(collider.edges.size() / 2));
            if (inserted) {
                collider.edges.insert(collider.edges.end(), {a, b});
                // Each edge has two triangle slots. The second stays -1 on an open border, until
                // another triangle with the same side fills it.
                collider.edgeTriangles.insert(collider.edgeTriangles.end(), {static_cast<int>(t), -1});
            } else {
                collider.edgeTriangles[2 * found->second + 1] = static_cast<int>(t);
            }
        }
    }
    collider.collide.assign(collider.points.size() / 3, 1);
    return collider;
}

ColliderInput drapeSphere() {
    const double centre[3] = {0.5 * kDrapeSheetSize, 0.0, 0.5 * kDrapeSheetSize};
    return sphereCollider(centre, 0.6, 32, 16);
}

// Lays out the points as north pole, rings from north to south, south pole. With 32 segments and
// 16 rings that is 1 + 15 * 32 + 1 = 482 points and 960 triangles.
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
    // Index of point s on ring r, with r from 1 to rings - 1. The modulo closes the ring: with 32
    // segments, ring(1, 32) is point 1 again.
    const auto ring = [segments](int r, int s) { return 1 + (r - 1) * segments + (s % segments); };
    std::vector<int> triangles;
    for (int s = 0; s < segments; ++s) {
        triangles.insert(triangles.end(), {0, ring(1, s + 1), ring(1, s)});
        // Each quad between two neighbouring rings becomes two triangles; the poles get single
        // triangles instead, since a quad there would collapse.
        for (int r = 1; r + 1 < rings; ++r) {
            triangles.insert(triangles.end(), {ring(r, s), ring(r, s + 1), ring(r + 1, s + 1)});
            triangles.insert(triangles.end(), {ring(r, s), ring(r + 1, s + 1), ring(r + 1, s)});
        }
        triangles.insert(triangles.end(), {ring(rings - 1, s), ring(rings - 1, s + 1), south});
    }
    return colliderFromMesh(points, triangles);
}
