#pragma once

#include <vector>

// Exact penetration checks for the physics tests: rounding cannot hide a crossing or invent one.

// The number of pairs of triangles that share no vertex and intersect (touching counts), over the 3N
// positions and the triangle table of one mesh.
int countIntersectingTrianglePairs(const std::vector<double>& positions, const std::vector<int>& triangles);

// The number of (segment, triangle) pairs that intersect (touching counts): the segments, given as vertex
// pairs over the 3N `segmentPositions`, against the triangles of another mesh. Every pair whose boxes
// overlap is tested, so this suits obstacles of few triangles.
int countSegmentsCrossingTriangles(const std::vector<double>& segmentPositions,
                                   const std::vector<int>& segments,
                                   const std::vector<double>& trianglePositions,
                                   const std::vector<int>& triangles);
