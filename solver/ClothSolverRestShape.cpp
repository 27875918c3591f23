/*
 * Derives the rest state of the mesh: an inverse rest metric and an area per triangle, a rest
 * angle per bend element and the mean edge length. setupMesh runs it after copyMesh, whose
 * positions and bend elements it reads, and before configureCollision, which scales its distances
 * by the mean edge length.
 */
#include <algorithm>
#include <cmath>

#include "solver/ClothSolver.h"
#include "solver/MeshGeometry.h"
#include "solver/RestMetric.h"
#include "solver/forces/DihedralAngle.h"

namespace {

// Modes 1 and 3 take the bend rest angle from the shape the mesh has now; the others from the record.
bool restAngleFromShape(int mode) {
    return mode == 1 || mode == 3;
}

} // namespace

void ClothSolver::storeTriangleRest(int t, const RestMetric& rest) {
    const double* r = rest.metric;
    const double det = r[0] * r[3] - r[1] * r[2];
    double* inverse = &restInverse[4 * static_cast<std::size_t>(t)];
    // A degenerate triangle keeps a zero inverse; the stretch term leaves it alone.
    if (det != 0.0) {
        // The 2x2 inverse, row by row: a metric of 2, 0, 0, 4 has determinant 8, inverse 0.5, 0,
        // 0, 0.25 and area 4.
        inverse[0] = r[3] / det;
        inverse[1] = -r[1] / det;
        inverse[2] = -r[2] / det;
        inverse[3] = r[0] / det;
    } else {
        std::fill(inverse, inverse + 4, 0.0);
    }
    // The absolute value keeps the area positive when the determinant is negative.
    restArea[t] = std::fabs(det) / 2.0;
}

void ClothSolver::computeRestShape(const MeshGeometry& mesh) {
    meanEdgeLength = 0.0;
    double perimeterSum = 0.0;
    for (int t = 0; t < triangleCount; ++t) {
        const RestMetric rest = triangleRestMetric(mesh, t);
        perimeterSum += rest.perimeter;
        storeTriangleRest(t, rest);
    }

    // copyMesh has filled every position buffer alike, so the first one holds the shape of the
    // mesh at set-up.
    const double* positions = positionBuffers[0].data();
    for (int b = 0; b < bendCount; ++b) {
        const int* element = &bendElements[6 * static_cast<std::size_t>(b)];
        // The mode of the element's first triangle decides for the whole hinge.
        if (restAngleFromShape(mesh.triangleModes[element[4]])) {
            bendRestAngles[b] =
                dihedralRestAngle(Vector3::at(positions, element[0]), Vector3::at(positions, element[1]),
                                  Vector3::at(positions, element[2]), Vector3::at(positions, element[3]))
                    .angle;
        } else {
            bendRestAngles[b] = mesh.facePairRestAngles[b];
        }
    }

    if (triangleCount > 0) {
        // An edge shared by two triangles counts twice: perimeters 3 and 6 give 9 / 6 = 1.5.
        // Without triangles the mean stays 0.
        meanEdgeLength = perimeterSum / (3.0 * triangleCount);
    }
}
