// A sheet stepped against colliders, and exact and convex penetration checks for the contact scenes.
#include "tests/solver/collision/ColliderScenes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "solver/forces/Vector3.h"
#include "tests/solver/FallingCloth.h"
#include "tests/solver/TestMeshes.h"
#include "tests/support/PenetrationCount.h"

// Only height is overwritten; x0 and z0 shift the sheet sideways. Self collision is switched off,
// so the contacts a scene sees come from its colliders.
ColliderScene::ColliderScene(int columnCount, double y, bool sharpFeature, double x0, double z0)
    : columns(columnCount) {
    MeshGeometry sheet = mergedSheet(columns, columns);
    for (std::size_t k = 0; k < sheet.positions.size(); k += 3) {
        sheet.positions[k] += x0;
        sheet.positions[k + 1] = y;
        sheet.positions[k + 2] += z0;
    }
    material = fallingMaterial();
    material.shear = 1.0;
    material.bend = 1e-5;
    EXPECT_TRUE(prepareCloth(solver, sheet, material, {.cgTolerance = 1e-10, .collisions = true}));
    // Starts from the solver's current parameters, so settings not named here stay as prepareCloth
    // left them.
    SolverParameters settings = solver.parameters;
    settings.selfCollision = false;
    settings.sharpFeature = sharpFeature;
    settings.sharpFeatureForce = 1000.0;
    settings.maxCGIteration = 2000;
    solver.setParameters(settings);
}

void ColliderScene::holdCorners() {
    ConstraintInput pins;
    pins.active = true;
    const int last = columns - 1;
    // Vertices are numbered row by row: with 13 columns the corners are 0, 12, 156 and 168.
    pins.vertexIndices = {0, last, last * columns, last * columns + last};
    // The targets are the positions at the time of the call, so the corners are held where they
    // stand.
    for (const int v : pins.vertexIndices) {
        pins.targets.insert(pins.targets.end(), positions() + 3 * v, positions() + 3 * v + 3);
    }
    solver.setConstraints({pins});
}

void ColliderScene::updateMaterial() {
    EXPECT_TRUE(solver.setMaterials({material}));
}

void ColliderScene::layFlat(double y) {
    // Every position buffer gets the same height, so none keeps an older one; x and z stay as they
    // are.
    for (std::vector<double>& x : solver.positionBuffers) {
        for (std::size_t k = 1; k < x.size(); k += 3) {
            x[k] = y;
        }
    }
}

double ColliderScene::lowestHeight() const {
    double lowest = positions()[1];
    for (int v = 0; v < solver.vertexCount; ++v) {
        lowest = std::min(lowest, positions()[3 * v + 1]);
    }
    return lowest;
}

void ColliderScene::setColliders(const std::vector<ColliderInput>& list) {
    // Setting colliders leaves no contacts behind, so the frame call has to come second.
    solver.setColliders(list);
    // Contacts at the starting positions, as a scene's first frame finds them.
    solver.setContactStateFrame(0);
}

int ColliderScene::step() {
    StepStats stats;
    return solver.Advance(stats);
}

std::vector<double> ColliderScene::positionVector() const {
    return {positions(), positions() + 3 * solver.vertexCount};
}

// Takes the largest signed distance to the triangle planes and negates it, so inside is positive:
// 0.1 below a box top, with the other faces farther away, gives 0.1, and 0.1 above gives -0.1.
// This holds only for a convex collider with outward-wound triangles.
double depthInsideConvex(const ColliderInput& collider, const double* x) {
    double outside = -1e300;
    const Vector3 p = Vector3::at(x, 0);
    for (std::size_t t = 0; t < collider.triangles.size(); t += 3) {
        const Vector3 a = Vector3::at(collider.points.data(), collider.triangles[t]);
        const Vector3 b = Vector3::at(collider.points.data(), collider.triangles[t + 1]);
        const Vector3 c = Vector3::at(collider.points.data(), collider.triangles[t + 2]);
        const Vector3 n = cross(b - a, c - a);
        const double size = length(n);
        // A triangle without area has no normal, and dividing by its length would give NaN.
        if (size > 0.0) {
            outside = std::max(outside, dot(n, p - a) / size);
        }
    }
    return -outside;
}

// Counts crossings in the joined mesh, then subtracts those each mesh has with itself: 5 joined, 2
// in the cloth and 0 in the collider leave 3.
int clothColliderCrossings(const ClothSolver& solver, const ColliderInput& collider) {
    std::vector<double> points(solver.getPositions(1), solver.getPositions(1) + 3 * solver.vertexCount);
    std::vector<int> triangles = solver.triangles;
    const int cloth = countIntersectingTrianglePairs(points, triangles);
    const int own = countIntersectingTrianglePairs(collider.points, collider.triangles);
    for (const int id : collider.triangles) {
        // Collider points are appended after the cloth's, so their ids shift by the vertex count.
        triangles.push_back(id + solver.vertexCount);
    }
    points.insert(points.end(), collider.points.begin(), collider.points.end());
    return countIntersectingTrianglePairs(points, triangles) - cloth - own;
}
