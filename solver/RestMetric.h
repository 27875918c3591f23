#pragma once

#include "solver/MeshGeometry.h"
#include "solver/forces/Vector3.h"

// The rest shape of one triangle before inversion: its 2x2 metric R (row by row) and the sum of its three
// rest edge lengths.
struct RestMetric {
    double metric[4] = {0.0, 0.0, 0.0, 0.0};
    double perimeter = 0.0;
};

// The metric of a triangle with corners p0, p1, p2 in an orthonormal frame of its own plane whose first
// axis runs along p1 - p0: it depends only on the triangle's edge lengths and angles.
RestMetric shapeRestMetric(const Vector3& p0, const Vector3& p1, const Vector3& p2);

// Rest shape modes 0 to 2 take the metric from the triangle's UVs, modes 3 and 4 from its 3-D positions in
// a frame of its own plane. The triangle's mode, corners and (for modes 0 to 2) UV ids must be valid.
RestMetric triangleRestMetric(const MeshGeometry& mesh, int triangle);

// The mean of the three rest edge lengths of every triangle, an inner edge counted once per triangle;
// 0 for a mesh without triangles.
double meanRestEdgeLength(const MeshGeometry& mesh);
