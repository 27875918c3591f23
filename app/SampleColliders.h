#pragma once

#include <vector>

#include "solver/ColliderInput.h"

// Collider records for the samples, the tests and the benchmarks: active, priority 1, friction 1, every
// point colliding, maps left empty (neutral), edges and edge triangles derived from the triangles.

// A record over the given points and outward-oriented triangles.
ColliderInput colliderFromMesh(std::vector<double> points, std::vector<int> triangles);
// A latitude-longitude sphere of `segments` around and `rings` from pole to pole: 2 segments (rings - 1)
// triangles, facing out.
ColliderInput sphereCollider(const double (&center)[3], double radius, int segments, int rings);

// The sphere drape of the samples and benchmarks: a square sheet of 2 m, its corner at the origin, 1.5 m
// above the centre of a sphere of radius 0.6 (32 segments, 16 rings) under its middle.
constexpr double kDrapeSheetSize = 2.0;
constexpr double kDrapeHeight = 1.5;
ColliderInput drapeSphere();
