#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <omp.h>

#include "solver/ClothSolver.h"
#include "solver/collision/ColliderSet.h"
#include "tests/solver/ColliderMeshes.h"
#include "tests/solver/FallingCloth.h"
#include "tests/solver/TestMeshes.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The bounds and the start cell size of a first pass, from the triangle boxes it leaves, by a merge and sums
// in triangle order over the triangles not held at all three corners.
struct BoundsInOrder {
    Aabb bounds;
    double cellSize[3];
};

BoundsInOrder boundsInTriangleOrder(const ClothSolver& cloth) {
    const CollisionHandler& handler = cloth.handler;
    BoundsInOrder expected;
    double sums[3] = {0.0, 0.0, 0.0};
    int counted = 0;
    for (int t = 0; t < cloth.triangleCount; ++t) {
        const int* corner = &handler.triangles[3 * t];
        if (cloth.constraintFlag[corner[0]] == 1 && cloth.constraintFlag[corner[1]] == 1 &&
            cloth.constraintFlag[corner[2]] == 1) {
            continue;
        }
        expected.bounds.merge(handler.triangleBoxes[t]);
        for (int a = 0; a < 3; ++a) {
            sums[a] += handler.triangleBoxes[t].extent(a);
        }
        ++counted;
    }
    const double L = handler.meanEdgeLength;
    for (int a = 0; a < 3; ++a) {
        expected.cellSize[a] = std::max(L, std::min(4.0 * L, sums[a] / counted));
    }
    return expected;
}

// Bit for bit, NaN included.
bool sameBits(const double* a, const double* b, int n) {
    return std::memcmp(a, b, sizeof(double) * n) == 0;
}

struct BoundsCase {
    const char* name;
    // A vertex whose end position turns NaN, or -1.
    int nanVertex;
    // Hold every vertex of the first rows, so that the first triangles leave the bounds alone.
    int heldRows;
};

class ClothBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

// The union of the collider triangles' boxes, merged in order.
Aabb colliderBoundsInOrder(const ClothSolver& cloth) {
    Aabb bounds;
    for (int c = 0; c < cloth.colliders.triangleCount; ++c) {
        bounds.merge(cloth.handler.colliderTriangleBoxes[c]);
    }
    return bounds;
}

// The threads fold the triangle boxes in any order, yet the bounds and the cell size are those of a serial
// merge in triangle order: a NaN of the first counted triangle sticks, a later one is passed over. The
// collider bounds, folded on the same threads, are those of an ordered merge too.
TEST_P(ClothBoundsTest, MatchAMergeInTriangleOrderAtAnyThreadCount) {
    const BoundsCase& scene = GetParam();
    constexpr int kSide = 60;
    ClothSolver cloth;
    ASSERT_TRUE(prepareCloth(cloth, mergedSheet(kSide, kSide), fallingMaterial(), {.collisions = true}));
    std::vector<double> end = cloth.positionBuffers[cloth.currentBuffer];
    // A rumpled sheet, so that no two triangles share a box.
    for (std::size_t k = 0; k < end.size(); k += 3) {
        end[k + 1] = 0.05 * std::sin(7.0 * end[k]) * std::cos(5.0 * end[k + 2]);
    }
    if (scene.nanVertex >= 0) {
        end[3 * scene.nanVertex + 1] = kNaN;
    }
    for (int v = 0; v < scene.heldRows * kSide; ++v) {
        cloth.constraintFlag[v] = 1;
    }
    const double center[3] = {0.5, -0.3, 0.5};
    cloth.setColliders({sphereCollider(center, 0.35, 24, 21)});
    CollisionHandler& handler = cloth.handler;
    handler.setPositions(end.data(), end.data());
    handler.passIndex = 0;
    const int threads = omp_get_max_threads();
    for (const int team : {1, 8, 3}) {
        omp_set_num_threads(team);
        handler.Bound_tri(CollisionHandler::BoxForm::Inflated);
        const BoundsInOrder expected = boundsInTriangleOrder(cloth);
        EXPECT_TRUE(handler.clothBounds.valid);
        EXPECT_TRUE(sameBits(handler.clothBounds.min, expected.bounds.min, 3)) << team << " threads";
        EXPECT_TRUE(sameBits(handler.clothBounds.max, expected.bounds.max, 3)) << team << " threads";
        EXPECT_TRUE(sameBits(handler.grid.cellSize, expected.cellSize, 3)) << team << " threads";
        if (!handler.clothBounds.isDegenerate()) {
            const Aabb colliderBounds = colliderBoundsInOrder(cloth);
            EXPECT_TRUE(handler.colliderBounds.valid);
            EXPECT_TRUE(sameBits(handler.colliderBounds.min, colliderBounds.min, 3)) << team << " threads";
            EXPECT_TRUE(sameBits(handler.colliderBounds.max, colliderBounds.max, 3)) << team << " threads";
        }
    }
    omp_set_num_threads(threads);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ClothBoundsTest,
                         ::testing::Values(BoundsCase{"Finite", -1, 0},
                                           BoundsCase{"NaNAtTheFirstCorner", 0, 0},
                                           BoundsCase{"NaNFarOn", 2000, 0},
                                           BoundsCase{"NaNInTheFirstCountedTriangle", 3 * 60, 3},
                                           BoundsCase{"NaNOnlyAmongHeldTriangles", 30, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
