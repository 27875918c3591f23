#pragma once

#include <vector>

// The pairs of candidate vertices that lie within `distance` of each other, without testing every pair:
// candidates are binned in a uniform grid whose cells follow the mean triangle box, and the cells are
// hashed into buckets. Host-free, so that the search is tested and measured on its own.
//   pairs       out: two vertex numbers per pair, the lower first; each pair once, in the order of the
//               buckets in which it is first met
//   distance    the largest distance reported (inclusive); below 1e-12 it is taken as 1e-12
//   points      3N doubles, x, y, z per vertex
//   triangles   3T vertex numbers; they size the grid and bound the scene
//   candidates  N flags; a vertex flagged 0 takes no part
//   groups      N ordinals (the mesh each vertex belongs to)
//   acrossGroupsOnly  pairs only between vertices of different groups
// Points that are not finite take no part, nor do triangles with such a corner or a vertex number outside
// the points. Returns false, leaving `pairs` as it was, when there is nothing to search: no point, no
// triangle or no usable one, arrays of the wrong length, or a distance that is not finite.
bool FindProximatePairs(std::vector<int>& pairs, double distance, const std::vector<double>& points,
                        const std::vector<int>& triangles, const std::vector<int>& candidates,
                        const std::vector<int>& groups, bool acrossGroupsOnly);
