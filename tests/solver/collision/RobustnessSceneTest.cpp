#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>
#include <omp.h>

#include "solver/ClothSolver.h"
#include "tests/solver/ColliderMeshes.h"
#include "tests/solver/FallingCloth.h"
#include "tests/solver/TestMeshes.h"
#include "tests/solver/collision/ColliderScenes.h"
#include "tests/support/PenetrationCount.h"

namespace {

// Scenes that drive the collision pipeline hard: fast contact with colliders of sharp and round shape,
// cloth falling onto cloth, twisting and turning. After every step no cloth vertex may lie inside a
// collider deeper than 0.01 L and no two cloth triangles may intersect, and a run gives the same bits at
// one thread and at eight.

constexpr double kAllowedDepth = 0.01; // in mean edge lengths

struct Scene {
    ClothSolver solver;
    // The convex colliders as they stand at the end of the coming step; `move` updates them.
    std::vector<ColliderInput> colliders;
    // Called before every step with the step's number: moves colliders or constraint targets.
    std::function<void(Scene&, int)> move;
    int steps = 0;
};

struct SceneRecord {
    std::vector<double> positions;
    int mostPasses = 0;
    int failSafeIterations = 0;
    double deepest = -1e300; // in mean edge lengths
    int worstIntersections = 0;
};

MaterialInput clothMaterial() {
    MaterialInput material = fallingMaterial();
    material.stretch = 50.0;
    material.shear = 5.0;
    material.bend = 1e-4;
    return material;
}

// A sheet of `columns` x `columns` vertices over `size` x `size` centred on (0, y, 0), horizontal.
MeshGeometry horizontalSheet(int columns, double size, double y) {
    MeshGeometry sheet = mergedSheet(columns, columns);
    for (std::size_t k = 0; k < sheet.positions.size(); k += 3) {
        sheet.positions[k] = size * (sheet.positions[k] - 0.5);
        sheet.positions[k + 1] = y;
        sheet.positions[k + 2] = size * (sheet.positions[k + 2] - 0.5);
    }
    return sheet;
}

void prepare(Scene& scene, const MeshGeometry& mesh, bool selfCollision, bool sharpFeature, double timeStep) {
    ASSERT_TRUE(
        prepareCloth(scene.solver, mesh, clothMaterial(), {.timeStep = timeStep, .collisions = true}));
    SolverParameters settings = scene.solver.parameters;
    settings.selfCollision = selfCollision;
    settings.sharpFeature = sharpFeature;
    settings.sharpFeatureForce = 1000.0;
    settings.proximityForce = 1000.0;
    settings.maxCGIteration = 2000;
    scene.solver.setParameters(settings);
}

void setColliders(Scene& scene) {
    scene.solver.setColliders(scene.colliders);
    scene.solver.setContactStateFrame(0);
}

SceneRecord run(const std::function<void(Scene&)>& build, int threads) {
    const int previousThreads = omp_get_max_threads();
    omp_set_num_threads(threads);
    Scene scene;
    build(scene);
    SceneRecord record;
    ClothSolver& solver = scene.solver;
    const double L = solver.handler.meanEdgeLength;
    for (int step = 0; step < scene.steps; ++step) {
        if (scene.move) {
            scene.move(scene, step);
            EXPECT_TRUE(solver.updateColliders(scene.colliders));
        }
        StepStats stats;
        EXPECT_EQ(solver.Advance(stats), 1);
        record.mostPasses = std::max(record.mostPasses, stats.correctionPasses);
        record.failSafeIterations += stats.failSafeIterations;
        const double* x = solver.getPositions(1);
        for (const ColliderInput& collider : scene.colliders) {
            for (int v = 0; v < solver.vertexCount; ++v) {
                record.deepest = std::max(record.deepest, depthInsideConvex(collider, x + 3 * v) / L);
            }
        }
        // Self collision off turns every cloth-cloth test off, the continuous ones included: folds may
        // pass through each other, and only the colliders are checked.
        if (solver.parameters.selfCollision) {
            const std::vector<double> positions(x, x + 3 * solver.vertexCount);
            record.worstIntersections = std::max(record.worstIntersections,
                                                 countIntersectingTrianglePairs(positions, solver.triangles));
        }
    }
    const double* x = solver.getPositions(1);
    record.positions.assign(x, x + 3 * solver.vertexCount);
    omp_set_num_threads(previousThreads);
    return record;
}

void expectRobust(const char* name, const std::function<void(Scene&)>& build) {
    const SceneRecord one = run(build, 1);
    const SceneRecord eight = run(build, 8);
    EXPECT_LE(one.deepest, kAllowedDepth) << name;
    EXPECT_EQ(one.worstIntersections, 0) << name;
    EXPECT_EQ(eight.worstIntersections, one.worstIntersections) << name;
    EXPECT_EQ(one.positions, eight.positions) << name << ": results differ between 1 and 8 threads";
    std::printf("%s: at most %d passes per step, %d fail-safe iterations, deepest %.4f L\n", name,
                one.mostPasses, one.failSafeIterations, std::max(one.deepest, -1.0));
}

// The benchmark's drape at a smaller size: a 2 m sheet 1.5 m above the centre of a sphere of radius 0.6.
void sphereDrape(Scene& scene, bool selfCollision) {
    prepare(scene, horizontalSheet(16, 2.0, 1.5), selfCollision, false, 1.0 / 120.0);
    const double centre[3] = {0.0, 0.0, 0.0};
    scene.colliders = {sphereCollider(centre, 0.6, 32, 16)};
    setColliders(scene);
    scene.steps = 150;
}

TEST(RobustnessSceneTest, SheetDrapesOverASphere) {
    expectRobust("sphere drape", [](Scene& scene) { sphereDrape(scene, false); });
}

TEST(RobustnessSceneTest, SheetDrapesOverASphereWithSelfCollision) {
    expectRobust("sphere drape, self collision", [](Scene& scene) { sphereDrape(scene, true); });
}

TEST(RobustnessSceneTest, SheetDropsOntoABoxWithSharpFeatures) {
    expectRobust("box drop", [](Scene& scene) {
        prepare(scene, horizontalSheet(16, 2.0, 0.6), true, true, 0.01);
        const double centre[3] = {0.0, 0.0, 0.0};
        const double half[3] = {0.4, 0.4, 0.4};
        scene.colliders = {boxCollider(centre, half)};
        setColliders(scene);
        scene.steps = 120;
    });
}

// Holds `vertices` at the positions given (x, y, z per vertex).
ConstraintInput pointConstraint(const std::vector<int>& vertices, const std::vector<double>& targets) {
    ConstraintInput pins;
    pins.active = true;
    pins.vertexIndices = vertices;
    pins.targets = targets;
    return pins;
}

std::vector<double> positionsOf(const ClothSolver& solver, const std::vector<int>& vertices) {
    std::vector<double> targets;
    for (int v : vertices) {
        targets.insert(targets.end(), solver.getPositions(1) + 3 * v, solver.getPositions(1) + 3 * v + 3);
    }
    return targets;
}

TEST(RobustnessSceneTest, FreeHalfOfASheetFallsOntoItsHeldHalf) {
    expectRobust("fold", [](Scene& scene) {
        // An L: the held half lies flat for z < 0, the free half stands up from z = 0, leaning back over it.
        constexpr int kColumns = 16;
        MeshGeometry sheet = mergedSheet(kColumns, kColumns);
        const double lean = 10.0 * std::numbers::pi / 180.0;
        std::vector<int> held;
        for (int v = 0; v < kColumns * kColumns; ++v) {
            double* p = &sheet.positions[3 * v];
            const double t = 2.0 * p[2] - 1.0;
            p[0] = 2.0 * p[0] - 1.0;
            p[1] = t > 0.0 ? t * std::cos(lean) : 0.0;
            p[2] = t > 0.0 ? -t * std::sin(lean) : t;
            if (t < 0.0) {
                held.push_back(v);
            }
        }
        prepare(scene, sheet, true, false, 0.01);
        scene.solver.setConstraints({pointConstraint(held, positionsOf(scene.solver, held))});
        scene.steps = 120;
    });
}

TEST(RobustnessSceneTest, TubeTwistedTwoTurnsStaysUntangled) {
    expectRobust("twisted tube", [](Scene& scene) {
        constexpr int kAround = 16;
        constexpr int kAlong = 12;
        constexpr double kRadius = 0.3;
        constexpr double kLength = 1.2;
        std::vector<double> points;
        std::vector<int> triangles;
        for (int j = 0; j < kAlong; ++j) {
            for (int i = 0; i < kAround; ++i) {
                const double angle = 2.0 * std::numbers::pi * i / kAround;
                points.insert(points.end(), {kRadius * std::cos(angle), kLength * j / (kAlong - 1),
                                             kRadius * std::sin(angle)});
                if (j + 1 < kAlong) {
                    const int a = j * kAround + i, b = j * kAround + (i + 1) % kAround;
                    triangles.insert(triangles.end(), {a, b, a + kAround, b, b + kAround, a + kAround});
                }
            }
        }
        prepare(scene, meshFromTriangles(points, triangles, 3), true, false, 0.02);
        std::vector<int> bottom, top;
        for (int i = 0; i < kAround; ++i) {
            bottom.push_back(i);
            top.push_back((kAlong - 1) * kAround + i);
        }
        const std::vector<double> bottomTargets = positionsOf(scene.solver, bottom);
        const std::vector<double> topStart = positionsOf(scene.solver, top);
        scene.steps = 100;
        scene.move = [=](Scene& moved, int step) {
            // Two full turns of the top ring in 2 s, about the tube's axis.
            const double angle = 4.0 * std::numbers::pi * (step + 1) / 100.0;
            std::vector<double> topTargets = topStart;
            for (std::size_t k = 0; k < topTargets.size(); k += 3) {
                topTargets[k] = std::cos(angle) * topStart[k] - std::sin(angle) * topStart[k + 2];
                topTargets[k + 2] = std::sin(angle) * topStart[k] + std::cos(angle) * topStart[k + 2];
            }
            moved.solver.setConstraints(
                {pointConstraint(bottom, bottomTargets), pointConstraint(top, topTargets)});
        };
    });
}

TEST(RobustnessSceneTest, SheetRestsOnABoxTurningAboutItsVerticalAxis) {
    expectRobust("turning box", [](Scene& scene) {
        prepare(scene, horizontalSheet(16, 1.6, 0.05), true, true, 0.01);
        const double centre[3] = {0.0, -0.4, 0.0};
        const double half[3] = {0.4, 0.4, 0.4};
        scene.colliders = {boxCollider(centre, half)};
        setColliders(scene);
        scene.steps = 100;
        scene.move = [](Scene& moved, int) {
            // A turn per 2 s.
            turnAboutVertical(moved.colliders[0], 0.0, 0.0, std::numbers::pi * 0.01);
        };
    });
}

TEST(RobustnessSceneTest, BoxTurningAboutAHorizontalAxisPushesASheetHangingFromTwoCorners) {
    expectRobust("tumbling box", [](Scene& scene) {
        // The sheet hangs in the plane z = 0 from its two upper corners; the box turns about the x axis
        // through its centre, its edges sweeping through the sheet's plane.
        constexpr int kColumns = 16;
        MeshGeometry sheet = mergedSheet(kColumns, kColumns);
        for (std::size_t k = 0; k < sheet.positions.size(); k += 3) {
            const double z = sheet.positions[k + 2];
            sheet.positions[k] = 1.6 * (sheet.positions[k] - 0.5);
            sheet.positions[k + 1] = 1.6 * (1.0 - z);
            sheet.positions[k + 2] = 0.0;
        }
        prepare(scene, sheet, true, true, 0.01);
        const std::vector<int> corners = {0, kColumns - 1};
        scene.solver.setConstraints({pointConstraint(corners, positionsOf(scene.solver, corners))});
        const double centre[3] = {0.0, 0.7, 0.33};
        const double half[3] = {0.3, 0.3, 0.3};
        scene.colliders = {boxCollider(centre, half)};
        setColliders(scene);
        scene.steps = 100;
        scene.move = [](Scene& moved, int) {
            // A turn per second.
            const double angle = 2.0 * std::numbers::pi * 0.01;
            std::vector<double>& p = moved.colliders[0].points;
            for (std::size_t k = 0; k < p.size(); k += 3) {
                const double y = p[k + 1] - 0.7, z = p[k + 2] - 0.33;
                p[k + 1] = 0.7 + std::cos(angle) * y - std::sin(angle) * z;
                p[k + 2] = 0.33 + std::sin(angle) * y + std::cos(angle) * z;
            }
        };
    });
}

} // namespace
