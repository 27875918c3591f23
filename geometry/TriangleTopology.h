#pragma once

#include "solver/MeshGeometry.h"

#include <functional>

// The rest dihedral angle, in radians, of the pair of triangles (first, second) that share an edge.
using RestAngleLookup = std::function<double(int first, int second)>;

// Derives the topology the solver needs from `mesh.triangles` (three vertex ids per triangle) and replaces
// `edges`, `facePairs`, `facePairRestAngles` and `triangleEdges` with it:
// - `edges`: every undirected edge once, numbered in the order it is first met walking the triangles and
//   each triangle's sides (corner k to corner k + 1), its ends in the direction met; a side whose two
//   corners are one vertex makes no edge;
// - `facePairs`: edge by edge, every pair (f_i, f_j), i < j, of the triangles around the edge, listed
//   ascending; `facePairRestAngles` gets restAngle(f_i, f_j) for each, or 0.0 without a lookup;
// - `triangleEdges`: for triangle t at 3t + k the edge of side k, or -1, -1, -1 for a triangle whose sides
//   do not make three distinct edges.
// A trailing partial triple of `triangles` is ignored. Vertex ids are only compared, never used to index.
void deriveTriangleTopology(MeshGeometry& mesh, const RestAngleLookup& restAngle = {});
