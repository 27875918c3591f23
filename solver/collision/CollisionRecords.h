#pragma once

#include "solver/Array.h"

// The collision handler's records of one step.

// One contact of a cloth element with a collider element. For a cloth vertex the weights lie on the
// collider element (three corners of a triangle; two ends and -1 of an edge; all -1 for a collider
// vertex); for a cloth triangle or edge they lie on the cloth element. The distance is signed, positive on
// the side the collider element faces.
struct bary {
    int element = -1;
    double weight[3] = {-1.0, -1.0, -1.0};
    double distance = 1e10;
    // The contact distance the contact was accepted with.
    double thickness = 0.0;
    double normal[3] = {0.0, 0.0, 0.0};
    // 0 collider triangle, 1 collider edge, 2 collider vertex.
    int kind = -1;
};

// A correction a cloth vertex receives from its hit on a triangle, and one a partner edge's two vertices
// receive from an edge hit.
struct vertex_response {
    int vertex = -1;
    double correction[3] = {0.0, 0.0, 0.0};
};
struct edge_response {
    int edge = -1;
    double correction[2][3] = {};
};

// Cloth-cloth corrections collected per triangle (one per corner) and per edge (one per end) in a pass.
struct TriangleImpulseRecord {
    double corrections[3][3] = {};
    Array<vertex_response> hits;
};
struct EdgeImpulseRecord {
    double corrections[2][3] = {};
    Array<edge_response> hits;
};

// The kinds of collider element a contact or a tested partner names.
enum ColliderElementKind : int { kColliderTriangle = 0, kColliderEdge = 1, kColliderVertex = 2 };
