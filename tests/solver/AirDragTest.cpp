/*
 * Exercises the push of air on cloth, first as one triangle's share returned by airShare, then as
 * terms assembled over a whole sheet. The sheet tests share a fixture that prepares a solver, lets
 * a test overwrite materials, constraints or motion, and reads the force, diagonal blocks and
 * system marks left by assemble(). A test that moves vertices must recompute the face normals
 * before assembling, because assemble() just clears the system and runs the two force terms.
 */
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AssemblyChecks.h"
#include "ElementChecks.h"
#include "NumericTestSupport.h"
#include "solver/ClothSolver.h"
#include "solver/MaterialInput.h"
#include "solver/forces/AirDrag.h"
#include "solver/forces/Matrix3Helpers.h"
#include "tests/solver/TestMeshes.h"

namespace {

// The components satisfy 4 + 9 + 36 = 49 = 7 * 7, so this is a unit vector, oblique to the axes so
// that no entry of n n^T vanishes.
const Vector3 kNormal = (1.0 / 7.0) * Vector3{2.0, 3.0, 6.0};

} // namespace

TEST(AirDragTest, RelativeAirAlongTheNormalPushesEachCorner) {
    const double area = 0.3;
    const double drag = 2.0;
    const double windFactor = 0.5;
    const Vector3 velocities[3] = {{1.0, 0.0, 0.0}, {0.0, -2.0, 0.5}, {3.0, 0.0, -0.5}};
    const Vector3 winds[3] = {{0.0, 0.0, 4.0}, {1.0, 1.0, 1.0}, {-2.0, 0.0, 0.0}};
    const AirShare share = airShare(kNormal, area, drag, windFactor, velocities, winds, 0.1);
    for (int m = 0; m < 3; ++m) {
        // The wind is scaled by its factor but the cloth's own velocity is not. Corner 0: wind
        // 24/7 times 0.5 less velocity 2/7 gives 10/7, and 2.0 * 0.3 * 10/7 = 6/7 along the
        // normal.
        const double push = drag * area * (windFactor * dot(winds[m], kNormal) - dot(velocities[m], kNormal));
        expectNear(share.force[m], push * kNormal, 1e-15, "corner " + std::to_string(m));
    }

    // The drag's velocity Jacobian, by differences of the force in the velocity of corner 0: -c A n n^T.
    // The block is the weight times that and c A I besides.
    Matrix3 jacobian;
    // The force is linear in the velocity, so the central difference has no truncation error and
    // the 1e-9 tolerance below only has to absorb rounding, which the division by 2e-6 magnifies.
    for (int axis = 0; axis < 3; ++axis) {
        Vector3 plus[3] = {velocities[0], velocities[1], velocities[2]};
        Vector3 minus[3] = {velocities[0], velocities[1], velocities[2]};
        const Vector3 step = axis == 0   ? Vector3{1e-6, 0, 0}
                             : axis == 1 ? Vector3{0, 1e-6, 0}
                                         : Vector3{0, 0, 1e-6};
        plus[0] += step;
        minus[0] += -step;
        const Vector3 difference = airShare(kNormal, area, drag, windFactor, plus, winds, 0.1).force[0] -
                                   airShare(kNormal, area, drag, windFactor, minus, winds, 0.1).force[0];
        for (int row = 0; row < 3; ++row) {
            jacobian(row, axis) = difference[row] / 2e-6;
        }
    }
    expectNear(jacobian, matrix3Scale(-drag * area, outerProduct(kNormal, kNormal)), 1e-9, "drag Jacobian");
    // Drag opposes motion, so its Jacobian is negated to give a positive block: 0.1 * 0.6 * (n n^T
    // + I), whose first entry is 0.06 * (1 + 4/49), about 0.065.
    Matrix3 expected = matrix3Scale(-1.0, jacobian);
    matrix3AddTo(expected, scaledIdentity(drag * area));
    expectNear(share.block, matrix3Scale(0.1, expected), 1e-9, "block");
}

TEST(AirDragTest, MotionInThePlaneAndStillAirPushNothing) {
    const Vector3 inPlane{3.0, -2.0, 0.0}; // . (2, 3, 6) = 0
    const Vector3 velocities[3] = {inPlane, {}, inPlane};
    const Vector3 still[3] = {};
    const AirShare share = airShare(kNormal, 0.3, 2.0, 1.0, velocities, still, 0.1);
    for (int m = 0; m < 3; ++m) {
        expectNear(share.force[m], {}, 1e-15, "corner " + std::to_string(m));
    }
    // The block depends on drag, area, normal and weight but not on the velocities, so it stays
    // positive although the forces vanish.
    EXPECT_GT(share.block(0, 0), 0.0) << "the block stays";

    // With zero drag, force and block must be exactly zero, hence the tolerance of 0.0, even for
    // cloth moving straight along the normal.
    const Vector3 moving[3] = {kNormal, kNormal, kNormal};
    const AirShare noDrag = airShare(kNormal, 0.3, 0.0, 1.0, moving, moving, 0.1);
    for (int m = 0; m < 3; ++m) {
        expectNear(noDrag.force[m], {}, 0.0, "no drag, corner " + std::to_string(m));
    }
    expectNear(noDrag.block, Matrix3{}, 0.0, "no drag");
}

namespace {

// The air and pressure terms alone on a set-up 4 x 4 sheet in the xz-plane (vertex i + 4 j at
// (i/3, 0, j/3)), with drag, wind factor and pressure everywhere.
class SurfaceTermsTest : public testing::Test {
protected:
    void SetUp() override { setUp(mergedSheet(4, 4)); }

    // ASSERT_TRUE only leaves this function. A failure during SetUp() keeps the test body from
    // running, but a test that calls setUp() itself would carry on after it.
    void setUp(const MeshGeometry& mesh) {
        ASSERT_TRUE(solver.setupMesh(mesh));
        solver.setTimeStep(1.0 / 24.0);
        material.density = 0.5;
        material.airDrag = 2.0;
        material.pressure = 3.0;
        ASSERT_TRUE(solver.setMaterials({material}));
        solver.computeFaceNormals();
    }

    // Clearing first lets a test assemble repeatedly; the terms add to what is there, so leftovers
    // of the previous run would be counted again.
    void assemble() {
        clearAssembly(solver);
        solver.CalcAirDrag();
        solver.CalcPressureForce();
    }

    Vector3 force(int v) const { return Vector3::at(solver.force.data(), v); }

    ClothSolver solver;
    MaterialInput material;
};

} // namespace

TEST_F(SurfaceTermsTest, FrameAccelerationIsMinusMassTimesItOnEveryVertexNotFullyHeld) {
    solver.materials.airDrag.assign(solver.triangleCount, 0.0);
    solver.materials.pressure.assign(solver.triangleCount, 0.0);
    solver.constraintFlag[5] = 1;
    solver.constraintFlag[6] = 2; // on a line: still moved by the frame
    for (const Vector3 acceleration : {Vector3{}, Vector3{1.0, -2.0, 0.5}}) {
        solver.setReferenceAcceleration(acceleration.x, acceleration.y, acceleration.z);
        assemble();
        for (int v = 0; v < solver.vertexCount; ++v) {
            const bool held = v == 5;
            const Vector3 expected = held ? Vector3{} : -solver.materials.mass[v] * acceleration;
            expectNear(force(v), expected, 1e-15, "vertex " + std::to_string(v));
            // The drag of the triangles around vertex 5 marks it, although their drag is zero.
            EXPECT_EQ(solver.inSystem[v], 1) << "vertex " << v;
        }
    }
}

// Still air in a still frame skips the term's arithmetic but must leave the marks its full pass leaves: a
// fully held vertex is marked only through a triangle that can move.
TEST_F(SurfaceTermsTest, StillAirMarksWhatTheFullPassMarks) {
    solver.materials.pressure.assign(solver.triangleCount, 0.0);
    // Vertices 0 to 3 touch only triangles with three held corners. Vertices 4 to 7 are held as
    // well but also belong to triangles reaching the free third row, so they are marked.
    for (int v = 0; v < 8; ++v) {
        solver.constraintFlag[v] = 1;
    }
    std::vector<std::vector<std::uint8_t>> marks;
    for (const double drag : {1e-3, 0.0}) {
        solver.materials.airDrag.assign(solver.triangleCount, drag);
        assemble();
        marks.push_back(solver.inSystem);
    }
    EXPECT_EQ(marks[1], marks[0]);
    for (int v = 0; v < solver.vertexCount; ++v) {
        EXPECT_EQ(marks[1][v], v < 4 ? 0 : 1) << "vertex " << v;
    }
}

TEST_F(SurfaceTermsTest, HeldCornersTakeDragWindAndPressureFromTrianglesThatCanMove) {
    // Hold every vertex of the first row and of the second but vertex 7: the triangles with a corner at 7
    // still act on their held corners; the others are skipped.
    for (int v = 0; v < 8; ++v) {
        solver.constraintFlag[v] = v == 7 ? 0 : 1;
    }
    double* velocities = solver.velocityBuffers[solver.currentBuffer].data();
    for (int v = 0; v < solver.vertexCount; ++v) {
        // The sheet lies in the xz-plane, so motion along y is motion along its normals and gives
        // drag on held corners too.
        velocities[3 * v + 1] = 0.25;
    }
    assemble();
    std::vector<int> receiving(solver.vertexCount, 0);
    for (int t = 0; t < solver.triangleCount; ++t) {
        const int* c = &solver.triangles[3 * t];
        if (solver.constraintFlag[c[0]] != 1 || solver.constraintFlag[c[1]] != 1 ||
            solver.constraintFlag[c[2]] != 1) {
            for (int m = 0; m < 3; ++m) {
                ++receiving[c[m]];
            }
        }
    }
    for (int v = 0; v < solver.vertexCount; ++v) {
        const bool expectsForce = receiving[v] > 0;
        EXPECT_EQ(length(force(v)) > 0.0, expectsForce) << "vertex " << v;
        EXPECT_EQ(solver.inSystem[v] == 1, expectsForce) << "vertex " << v;
        EXPECT_EQ(solver.diagonalBlocks[v](0, 0) > 0.0, expectsForce) << "vertex " << v;
    }
    EXPECT_GT(receiving[3], 0) << "a held vertex beside vertex 7";
}

TEST_F(SurfaceTermsTest, PressurePushesEachCornerWithAThirdOfItsTrianglesLoad) {
    solver.materials.airDrag.assign(solver.triangleCount, 0.0);
    solver.restArea[0] = 0.0;
    assemble();
    std::vector<Vector3> expected(solver.vertexCount);
    for (int t = 1; t < solver.triangleCount; ++t) {
        for (int m = 0; m < 3; ++m) {
            // The load is the pressure 3.0 times the rest area, split over three corners: a rest
            // area of 0.06 gives each corner 0.06.
            expected[solver.triangles[3 * t + m]] +=
                (solver.restArea[t] * 3.0 / 3.0) * Vector3::at(solver.faceNormals.data(), t);
        }
    }
    for (int v = 0; v < solver.vertexCount; ++v) {
        expectNear(force(v), expected[v], 1e-15, "vertex " + std::to_string(v));
        expectNear(solver.diagonalBlocks[v], Matrix3{}, 0.0, "pressure adds no block");
    }
    // The corners of the triangle without rest area are marked all the same.
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(solver.inSystem[solver.triangles[m]], 1);
    }
}

TEST_F(SurfaceTermsTest, WindIsMeasuredInTheClothsLengthUnit) {
    // Pressure is off and the cloth is at rest, so the whole force comes from the wind and its
    // scaling can be read off directly.
    material.pressure = 0.0;
    ASSERT_TRUE(solver.setMaterials({material}));
    // Steady air along +y; the sheet's normals are +y or -y.
    solver.setVelocityField(std::vector<double>(3 * solver.vertexCount, 0.0));
    for (int v = 0; v < solver.vertexCount; ++v) {
        solver.velocityField.current[3 * v + 1] = 4.0;
    }
    const auto windForces = [&] {
        assemble();
        return solver.force;
    };
    const std::vector<double> unscaled = windForces();
    // Rules out forces that are all zero, which would pass the comparisons below trivially. The
    // push is along +y whichever way a normal points, since (w . n) n is the same for n and -n.
    EXPECT_GT(*std::max_element(unscaled.begin(), unscaled.end()), 0.0);

    // A length scale of 0 counts as 1.
    ASSERT_TRUE(solver.setLengthScaleMap(std::vector<double>(solver.vertexCount, 0.0)));
    ASSERT_TRUE(solver.setMaterials({material}));
    EXPECT_EQ(windForces(), unscaled);

    // A length scale of 2 halves the wind's speed, and the drag coefficient grows with its square: the wind
    // force doubles.
    ASSERT_TRUE(solver.setLengthScaleMap(std::vector<double>(solver.vertexCount, 2.0)));
    ASSERT_TRUE(solver.setMaterials({material}));
    const std::vector<double> scaled = windForces();
    for (int i = 0; i < solver.dofCount; ++i) {
        EXPECT_NEAR(scaled[i], 2.0 * unscaled[i], 1e-14) << i;
    }
}

TEST_F(SurfaceTermsTest, ExternalForceIsMeasuredInTheClothsLengthUnitToo) {
    material.airDrag = 0.0;
    material.pressure = 0.0;
    solver.setExternalForce(std::vector<double>(3 * solver.vertexCount, 0.6));
    struct Case {
        double mapValue;
        double scale; // the effective length scale, a zero map counting as 1
    };
    // The expected values are 0.6, 0.3 and 0.6. Going back to 1 after 2 shows that the stored
    // force is scaled afresh and not divided again.
    for (const Case c : {Case{0.0, 1.0}, Case{2.0, 2.0}, Case{1.0, 1.0}}) {
        ASSERT_TRUE(solver.setLengthScaleMap(std::vector<double>(solver.vertexCount, c.mapValue)));
        ASSERT_TRUE(solver.setMaterials({material}));
        // The full assembly runs here, so the exact comparison also requires that a sheet in its
        // set-up position gets no force from the other terms.
        solver.EvalA();
        for (int i = 0; i < solver.dofCount; ++i) {
            EXPECT_EQ(solver.force[i], 0.6 / c.scale) << "map value " << c.mapValue << ", entry " << i;
        }
    }
}

TEST_F(SurfaceTermsTest, ParallelTermsAreTheSameOnAnyThreadCount) {
    // Replaces the fixture's 16 vertices with 1600, which gives the threads work to divide.
    setUp(mergedSheet(40, 40));
    std::mt19937 random(3);
    double* x = solver.positionBuffers[solver.currentBuffer].data();
    double* v = solver.velocityBuffers[solver.currentBuffer].data();
    std::vector<double> field(3 * solver.vertexCount);
    for (int i = 0; i < solver.dofCount; ++i) {
        x[i] += std::uniform_real_distribution<double>(-0.005, 0.005)(random);
        v[i] = std::uniform_real_distribution<double>(-1.0, 1.0)(random);
        field[i] = std::uniform_real_distribution<double>(-1.0, 1.0)(random);
    }
    solver.computeFaceNormals();
    solver.setVelocityField(field);
    solver.setReferenceAcceleration(0.5, -1.0, 2.0);
    // One goal record per method over all vertices.
    std::vector<GoalInput> goals;
    for (const std::int16_t method : {0, 1, 2}) {
        GoalInput goal;
        goal.active = true;
        goal.strength = method == 2 ? 0.5 : 100.0;
        goal.damping = 1.0;
        goal.attractionMethod = method;
        goal.enableForceLimit = method == 0;
        goal.forceLimit = 1.0;
        goal.goalPositions = field;
        goal.strengthMap = goal.dampingMap = goal.forceLimitMap =
            std::vector<double>(solver.vertexCount, 1.0);
        goals.push_back(goal);
    }
    solver.setGoals(goals);
    const auto results = atEachThreadCount([&] {
        assemble();
        solver.CalcGoalForce();
        std::vector<double> state = solver.force;
        for (int vertex = 0; vertex < solver.vertexCount; ++vertex) {
            state.insert(state.end(), solver.diagonalBlocks[vertex].m, solver.diagonalBlocks[vertex].m + 9);
            state.push_back(solver.inSystem[vertex]);
        }
        return state;
    });
    // Floating-point sums depend on their order, so bitwise equality demands that contributions
    // are combined in a way that does not vary with the thread count.
    EXPECT_TRUE(sameBits(results[0], results[1]));
    EXPECT_TRUE(sameBits(results[0], results[2]));
}
