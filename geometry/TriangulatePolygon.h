#pragma once

#include <cstddef>
#include <vector>

// The largest number of points refinement may add to one outline before it is taken as runaway.
inline constexpr std::size_t kMaxInsertedPoints = 2'000'000;

// Triangulates the closed outline given as x, y per point (segments k to k + 1 and the last back to the
// first) into quality triangles that cover its inside:
// - `points2D` receives x, y per point: the outline's points first, bit for bit and in order, then the
//   points added inside; no point is added on an outline segment;
// - `triangles` receives three point numbers per triangle, counter-clockwise; a point that repeats an
//   earlier outline point is left unused and the earlier one stands for it;
// - triangles are refined to an area of at most `maxArea` (none when `maxArea` is 0, negative or not a
//   number) and a smallest angle of at least 20 degrees, except where only a point on the outline could
//   mend them;
// - the result depends on the input alone.
// Returns false, with both outputs empty, for an outline with an odd number of values or a coordinate
// that is not finite, and when refinement would add more than `maxInsertedPoints` points.
bool triangulatePolygon(const std::vector<double>& outline2D, double maxArea, std::vector<double>& points2D,
                        std::vector<int>& triangles, std::size_t maxInsertedPoints = kMaxInsertedPoints);
