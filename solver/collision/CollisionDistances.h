#pragma once

#include <algorithm>

// Every distance of the collision code is a multiple of the cloth's mean rest edge length L, so that a
// scene behaves alike at any scale.

// The thickness unit, 0.15 L: the detector's thickness and minimum thickness after set-up.
constexpr double kThicknessPerEdgeLength = 0.15;
// The detector's box margin in thickness units.
constexpr double kBoxMarginPerThickness = 0.51;
// A continuous test reports contact within this multiple of L.
constexpr double kContactDistancePerEdgeLength = 0.1;

constexpr int kMaxCollisionHashSize = 3000000;

// The bucket count of the detector's and the handler's grids: two per triangle, capped.
constexpr int collisionHashSize(int triangleCount) {
    return std::min(2 * triangleCount, kMaxCollisionHashSize);
}
