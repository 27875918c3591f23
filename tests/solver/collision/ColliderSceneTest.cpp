#include <cmath>

#include <gtest/gtest.h>

#include "tests/solver/ColliderMeshes.h"
#include "tests/solver/collision/ColliderScenes.h"

namespace {

constexpr double kGravity = 9.8;
constexpr double kStiffness = 1000.0;

// A box whose top at y = 0 reaches well past a unit sheet laid over [0, 1] x [0, 1].
ColliderInput wideBox() {
    const double center[3] = {0.5, -0.5, 0.5};
    const double half[3] = {1.0, 0.5, 1.0};
    return boxCollider(center, half);
}

// At rest on a box top, a vertex sits where its contact spring carries its weight: 0.99 h_v - m |g| / k
// above the top, within 1% of h_v; twice as high with the thickness map at 2.
TEST(ColliderSceneTest, SheetRestsAtTheContactDistance) {
    for (const double factor : {1.0, 2.0}) {
        ColliderScene scene(11, 0.0, false);
        scene.solver.setThicknessMap(std::vector<double>(scene.solver.vertexCount, factor));
        const double h = factor * scene.contactDistance();
        // Just inside the contact distance, at rest.
        scene.layFlat(0.9 * h);
        ColliderInput box = wideBox();
        box.friction = 0.4;
        box.frictionMap.assign(8, 0.5);
        scene.setColliders({box});
        for (int k = 0; k < 300; ++k) {
            ASSERT_EQ(scene.step(), 1);
        }
        const double* x = scene.positions();
        for (int v = 0; v < scene.solver.vertexCount; ++v) {
            const double expected = 0.99 * h - scene.solver.materials.mass[v] * kGravity / kStiffness;
            EXPECT_NEAR(x[3 * v + 1], expected, 0.01 * h) << "factor " << factor << " vertex " << v;
            EXPECT_EQ(scene.solver.getVertexContactState(v), 1);
            EXPECT_DOUBLE_EQ(scene.solver.contactFriction[v], 0.2);
        }
    }
}

// A plane tilted about the z axis, through the origin, reaching well past a unit sheet on it.
ColliderInput tiltedPlane(double angle, double friction) {
    ColliderInput plane = floorCollider(0.0, -1.0, -1.0, 2.0, 2.0);
    for (std::size_t k = 0; k < plane.points.size(); k += 3) {
        const double x = plane.points[k];
        plane.points[k] = x * std::cos(angle);
        plane.points[k + 1] = x * std::sin(angle);
    }
    plane.friction = friction;
    return plane;
}

double meanX(const ColliderScene& scene) {
    double sum = 0.0;
    for (int v = 0; v < scene.solver.vertexCount; ++v) {
        sum += scene.positions()[3 * v];
    }
    return sum / scene.solver.vertexCount;
}

void layOnPlane(ColliderScene& scene, double angle, double height) {
    for (std::vector<double>& x : scene.solver.positionBuffers) {
        for (std::size_t k = 0; k < x.size(); k += 3) {
            const double along = x[k];
            x[k] = along * std::cos(angle) - height * std::sin(angle);
            x[k + 1] = along * std::sin(angle) + height * std::cos(angle);
        }
    }
}

TEST(ColliderSceneTest, MoreFrictionSlidesLessDownATiltedPlane) {
    const double angle = 0.3;
    double slid[2];
    const double frictions[2] = {0.05, 0.5};
    for (int k = 0; k < 2; ++k) {
        ColliderScene scene(9, 0.0, false);
        layOnPlane(scene, angle, 0.9 * scene.contactDistance());
        const double start = meanX(scene);
        scene.setColliders({tiltedPlane(angle, frictions[k])});
        for (int s = 0; s < 40; ++s) {
            ASSERT_EQ(scene.step(), 1);
        }
        slid[k] = start - meanX(scene);
        EXPECT_GT(slid[k], 0.0) << "the sheet slides down";
    }
    EXPECT_LT(slid[1], 0.8 * slid[0]);
}

// A sheet resting on a floor that moves sideways goes along with it.
TEST(ColliderSceneTest, SheetIsCarriedByAColliderMovingSideways) {
    ColliderScene scene(9, 0.0, false);
    scene.layFlat(0.9 * scene.contactDistance());
    ColliderInput floor = floorCollider(0.0, -3.0, -3.0, 4.0, 4.0);
    scene.setColliders({floor});
    for (int s = 0; s < 20; ++s) {
        ASSERT_EQ(scene.step(), 1);
    }
    const double start = meanX(scene);
    const double speed = 0.002; // per step
    const int steps = 60;
    for (int s = 0; s < steps; ++s) {
        translate(floor, {speed, 0.0, 0.0});
        ASSERT_TRUE(scene.solver.updateColliders({floor}));
        ASSERT_EQ(scene.step(), 1);
    }
    EXPECT_GT(meanX(scene) - start, 0.7 * speed * steps);
}

// Slow obstacles rising into a sheet held at its corners, by half a contact distance per step, from below
// the sheet's resting sag: no cloth vertex gets inside deeper than 0.01 L and no collider triangle crosses
// a cloth triangle.
TEST(ColliderSceneTest, RisingCollidersStayOutOfAHeldSheet) {
    const double origin[3] = {0.5, 0.0, 0.5};
    const double boxHalf[3] = {0.2, 0.3, 0.15};
    for (const bool isBox : {false, true}) {
        ColliderScene scene(13, 0.0, true);
        scene.material.viscousDamp = 0.05;
        scene.material.stretch = 1000.0;
        scene.material.shear = 50.0;
        scene.updateMaterial();
        scene.holdCorners();
        for (int s = 0; s < 200; ++s) {
            ASSERT_EQ(scene.step(), 1);
        }
        ColliderInput collider = isBox ? boxCollider(origin, boxHalf) : sphereCollider(origin, 0.3, 24, 21);
        const double rise = 0.5 * scene.contactDistance();
        const double top = isBox ? boxHalf[1] : 0.3;
        translate(collider, {0.0, scene.lowestHeight() - top - 2.0 * rise, 0.0});
        scene.setColliders({collider});
        const double L = scene.solver.meanEdgeLength;
        const int middle = scene.solver.vertexCount / 2;
        const double middleBefore = scene.positions()[3 * middle + 1];
        // About 40 contact distances up: beyond some 45 a box edge pulled taut against the sheet cuts
        // through it between its vertices, which only the correction passes can stop.
        for (int s = 0; s < 40; ++s) {
            translate(collider, {0.0, rise, 0.0});
            ASSERT_TRUE(scene.solver.updateColliders({collider}));
            ASSERT_EQ(scene.step(), 1);
            for (int v = 0; v < scene.solver.vertexCount; ++v) {
                ASSERT_LT(depthInsideConvex(collider, scene.positions() + 3 * v), 0.01 * L)
                    << (isBox ? "box" : "sphere") << " step " << s << " vertex " << v;
            }
            ASSERT_EQ(clothColliderCrossings(scene.solver, collider), 0)
                << (isBox ? "box" : "sphere") << " step " << s;
        }
        EXPECT_GT(scene.positions()[3 * middle + 1] - middleBefore, 0.5 * 40 * rise)
            << "the obstacle lifts the sheet";
    }
}

// A sheet on a box top that turns about its vertical axis: it turns along and stays outside the box.
TEST(ColliderSceneTest, SheetOnATurningBoxStaysOutside) {
    ColliderScene scene(11, 0.0, true, -0.5, -0.5);
    scene.layFlat(0.9 * scene.contactDistance());
    const double center[3] = {0.0, -0.3, 0.0};
    const double half[3] = {0.75, 0.3, 0.75};
    ColliderInput box = boxCollider(center, half);
    scene.setColliders({box});
    const double L = scene.solver.meanEdgeLength;
    const double turn = 0.01;
    const int corner = scene.columns * scene.columns - 1;
    const double before = std::atan2(scene.positions()[3 * corner + 2], scene.positions()[3 * corner]);
    for (int s = 0; s < 60; ++s) {
        turnAboutVertical(box, 0.0, 0.0, turn);
        ASSERT_TRUE(scene.solver.updateColliders({box}));
        ASSERT_EQ(scene.step(), 1);
        for (int v = 0; v < scene.solver.vertexCount; ++v) {
            ASSERT_LT(depthInsideConvex(box, scene.positions() + 3 * v), 0.01 * L)
                << "step " << s << " vertex " << v;
        }
        ASSERT_EQ(clothColliderCrossings(scene.solver, box), 0) << "step " << s;
    }
    const double after = std::atan2(scene.positions()[3 * corner + 2], scene.positions()[3 * corner]);
    EXPECT_GT(after - before, 0.5 * 60 * turn) << "the sheet turns with the box";
}

} // namespace
