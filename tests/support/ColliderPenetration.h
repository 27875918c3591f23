#pragma once

#include <vector>

// Exact checks of cloth against a closed collider mesh: rounding cannot hide a crossing or invent one.
// Positions are 3N coordinates; the collider is given by its positions and a triangle table.

// The number of points inside the closed collider or on its surface.
int countPointsInsideClosedMesh(const std::vector<double>& points,
                                const std::vector<double>& colliderPositions,
                                const std::vector<int>& colliderTriangles);

// The number of edges (pairs of point ids) that touch or cross a collider triangle.
int countEdgesThroughTriangles(const std::vector<double>& points, const std::vector<int>& edges,
                               const std::vector<double>& colliderPositions,
                               const std::vector<int>& colliderTriangles);
