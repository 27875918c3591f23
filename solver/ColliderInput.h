#pragma once

#include <cstdint>
#include <vector>

// One collider mesh as the solver node hands it over, in the order of the node's collider connections.
// A full record rebuilds the collider set; a refresh reads everything but the three topology arrays.
struct ColliderInput {
    bool active = false;
    double friction = 0.0; // the collider node's friction x 0.001
    int priority = 1;
    std::vector<double> points;       // x, y, z per point, world space
    std::vector<int> triangles;       // three point ids per triangle, oriented along the polygon's normal
    std::vector<int> edges;           // two point ids per edge that has a face
    std::vector<int> edgeTriangles;   // two triangle ids per edge, -1 second for an edge with one triangle
    std::vector<std::uint8_t> collide; // per point: takes part in collisions
    std::vector<double> frictionMap;  // per point
    std::vector<double> priorityMap;  // per point
    std::vector<int> collisionRegionMap; // per point as the collider node stores it
};
