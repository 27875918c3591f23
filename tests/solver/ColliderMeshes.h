#pragma once

#include <vector>

#include "solver/ColliderInput.h"

// Collider records for the contact tests: active, priority 1, friction 1, every point colliding, maps
// left empty (neutral), edges and edge triangles derived from the triangles.

// A record over the given points and outward-oriented triangles.
ColliderInput colliderFromMesh(std::vector<double> points, std::vector<int> triangles);
// An axis-aligned box about `center` with half extents `half`, triangles facing out.
ColliderInput boxCollider(const double (&center)[3], const double (&half)[3]);
// A latitude-longitude sphere of `segments` around and `rings` from pole to pole: 2 segments (rings - 1)
// triangles, facing out.
ColliderInput sphereCollider(const double (&center)[3], double radius, int segments, int rings);
// The quad (x0, y, z0)-(x1, y, z1) split in two triangles facing +y.
ColliderInput floorCollider(double y, double x0, double z0, double x1, double z1);

// Moves every point of the record by `offset`.
void translate(ColliderInput& collider, const double (&offset)[3]);
// Turns every point of the record about the vertical line through (cx, cz) by `angle` radians.
void turnAboutVertical(ColliderInput& collider, double cx, double cz, double angle);
