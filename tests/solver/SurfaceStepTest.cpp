#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ElementChecks.h"
#include "solver/ClothSolver.h"
#include "tests/solver/SteppedCloth.h"
#include "tests/solver/TestMeshes.h"

namespace {

// The shear forces are stiffer than their blocks by the shear factor; a sheet that swings freely at one
// step per frame stays stable only with a factor below about 1.
constexpr double kStableShear = 0.5;

// Holds the given vertices where they are now.
void holdInPlace(ClothSolver& solver, const std::vector<int>& vertices) {
    ConstraintInput hold;
    hold.active = true;
    hold.vertexIndices = vertices;
    const double* x = solver.getPositions(1);
    for (const int v : vertices) {
        hold.targets.insert(hold.targets.end(), x + 3 * v, x + 3 * v + 3);
    }
    solver.setConstraints({hold});
}

// An icosahedron of circumradius about 1.9 with outward triangles, its rest shape from its positions.
MeshGeometry icosahedron() {
    const double phi = (1.0 + std::sqrt(5.0)) / 2.0;
    const std::vector<double> x = {-1,  phi, 0,   1,   phi, 0,   -1,   -phi, 0,    1,    -phi, 0,
                                   0,   -1,  phi, 0,   1,   phi, 0,    -1,   -phi, 0,    1,    -phi,
                                   phi, 0,   -1,  phi, 0,   1,   -phi, 0,    -1,   -phi, 0,    1};
    std::vector<int> triangles = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                                  4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                                  6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        const Vector3 a = Vector3::at(x.data(), triangles[t]);
        const Vector3 b = Vector3::at(x.data(), triangles[t + 1]);
        const Vector3 c = Vector3::at(x.data(), triangles[t + 2]);
        if (dot(cross(b - a, c - a), a + b + c) < 0.0) {
            std::swap(triangles[t + 1], triangles[t + 2]);
        }
    }
    return meshFromTriangles(x, triangles, 3);
}

double enclosedVolume(const ClothSolver& solver) {
    const double* x = solver.getPositions(1);
    double volume = 0.0;
    for (int t = 0; t < solver.triangleCount; ++t) {
        const int* c = &solver.triangles[3 * t];
        volume += dot(Vector3::at(x, c[0]), cross(Vector3::at(x, c[1]), Vector3::at(x, c[2]))) / 6.0;
    }
    return volume;
}

} // namespace

TEST(SurfaceStepTest, SheetInSteadyWindSettlesWhereTheRelativeNormalVelocityVanishes) {
    // A sheet held along its edge z = 0 (the x-axis), without gravity, in a wind across that edge and
    // out of the sheet's plane. It can only come to rest turned into the wind, where (w - v) . n = 0.
    SteppedCloth cloth(mergedSheet(6, 6), 0.0);
    cloth.material.airDrag = 1.0;
    cloth.material.bend = 1e-3;
    cloth.material.shear = kStableShear;
    cloth.updateMaterial();
    holdInPlace(cloth.solver, {0, 1, 2, 3, 4, 5});
    const Vector3 wind{0.0, 1.5, 1.5};
    std::vector<double> field;
    for (int v = 0; v < cloth.solver.vertexCount; ++v) {
        field.insert(field.end(), {wind.x, wind.y, wind.z});
    }
    cloth.solver.setVelocityField(field);

    const auto largestNormalWind = [&] {
        const double* x = cloth.solver.getPositions(1);
        double largest = 0.0;
        for (int t = 0; t < cloth.solver.triangleCount; ++t) {
            const int* c = &cloth.solver.triangles[3 * t];
            const Vector3 n = cross(Vector3::at(x, c[1]) - Vector3::at(x, c[0]),
                                    Vector3::at(x, c[2]) - Vector3::at(x, c[0]));
            largest = std::max(largest, std::abs(dot(wind, (1.0 / length(n)) * n)) / length(wind));
        }
        return largest;
    };
    ASSERT_GT(largestNormalWind(), 0.7);
    cloth.run(240);
    EXPECT_LT(largestNormalWind(), 0.02);
    const double* v = cloth.solver.getVelocities(1);
    for (int vertex = 0; vertex < cloth.solver.vertexCount; ++vertex) {
        EXPECT_LT(length(Vector3::at(v, vertex)), 0.01) << "vertex " << vertex;
    }
    // Blown downwind: the free edge lies beyond the held one along the wind.
    EXPECT_GT(dot(Vector3::at(cloth.solver.getPositions(1), 33), wind), 0.5 * length(wind));
}

TEST(SurfaceStepTest, ClosedMeshInflatesUnderPressureAndShrinksUnderSuction) {
    // Settled volumes, in the order of the pressures: suction, none, pressure, twice the pressure.
    std::vector<double> volumes;
    for (const double pressure : {-2.0, 0.0, 2.0, 4.0}) {
        SteppedCloth cloth(icosahedron(), 0.0);
        cloth.material.pressure = pressure;
        cloth.material.viscousDamp = 0.5;
        cloth.material.shear = kStableShear;
        cloth.updateMaterial();
        cloth.run(60);
        volumes.push_back(enclosedVolume(cloth.solver));
        const double* v = cloth.solver.getVelocities(1);
        Vector3 centre;
        for (int vertex = 0; vertex < cloth.solver.vertexCount; ++vertex) {
            EXPECT_LT(length(Vector3::at(v, vertex)), 1e-3)
                << "pressure " << pressure << ", vertex " << vertex;
            centre += Vector3::at(cloth.solver.getPositions(1), vertex);
        }
        // Pressure pushes every triangle straight out: the mesh keeps its centre.
        expectNear(centre, {}, 1e-12, "centre, pressure " + std::to_string(pressure));
    }
    EXPECT_LT(volumes[0], 0.99 * volumes[1]);
    EXPECT_GT(volumes[2], 1.01 * volumes[1]);
    EXPECT_GT(volumes[3], 1.01 * volumes[2]);
}

TEST(SurfaceStepTest, FrameAccelerationActsLikeAUniformForce) {
    // A hanging sheet under gravity, and the same sheet without gravity in a frame accelerating upwards.
    SteppedCloth falling(mergedSheet(5, 5), -9.8);
    SteppedCloth accelerated(mergedSheet(5, 5), 0.0);
    accelerated.solver.setReferenceAcceleration(0.0, 9.8, 0.0);
    for (SteppedCloth* cloth : {&falling, &accelerated}) {
        cloth->material.shear = kStableShear;
        cloth->updateMaterial();
        holdInPlace(cloth->solver, {0});
        cloth->run(10);
    }
    const double* a = falling.solver.getPositions(1);
    const double* b = accelerated.solver.getPositions(1);
    for (int i = 0; i < falling.solver.dofCount; ++i) {
        EXPECT_NEAR(a[i], b[i], 1e-12) << i;
    }
    EXPECT_LT(a[3 * 24 + 1], -0.5) << "the free corner has fallen";
}
