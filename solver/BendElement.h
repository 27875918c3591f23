#pragma once

#include <array>
#include <optional>
#include <span>

// The bend element of two triangles that share an edge: opposite vertex of triangle 1, the two hinge
// vertices in triangle 1's corner order, opposite vertex of triangle 2, then the two triangle ids.
// `triangles` holds three vertex ids per triangle. Empty when the two triangles share no edge.
std::optional<std::array<int, 6>> findBendElement(std::span<const int> triangles, int triangle1,
                                                  int triangle2);
