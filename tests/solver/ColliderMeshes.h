#pragma once

#include <vector>

#include "app/SampleColliders.h"

// Further collider records for the contact tests, built like the samples' (see SampleColliders.h).

// An axis-aligned box about `center` with half extents `half`, triangles facing out.
ColliderInput boxCollider(const double (&center)[3], const double (&half)[3]);
// The quad (x0, y, z0)-(x1, y, z1) split in two triangles facing +y.
ColliderInput floorCollider(double y, double x0, double z0, double x1, double z1);

// Moves every point of the record by `offset`.
void translate(ColliderInput& collider, const double (&offset)[3]);
// Turns every point of the record about the vertical line through (cx, cz) by `angle` radians.
void turnAboutVertical(ColliderInput& collider, double cx, double cz, double angle);
