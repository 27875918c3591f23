#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AssemblyChecks.h"
#include "ElementChecks.h"
#include "solver/ClothSolver.h"
#include "solver/forces/Goals.h"
#include "solver/forces/Matrix3Helpers.h"
#include "tests/solver/SteppedCloth.h"
#include "tests/solver/TestMeshes.h"

namespace {

constexpr JacobianWeights kStiffnessOnly{1.0, 0.0};
const Vector3 kGoal{0.4, -0.2, 0.7};
const Vector3 kPosition{0.1, 0.3, -0.5};

GoalVertex goalAt(const Vector3& position, double strength, bool limited = false, double forceLimit = 0.0) {
    GoalVertex goal;
    goal.offset = kGoal - position;
    goal.strength = strength;
    goal.strengthWeight = 0.5;
    goal.damping = 3.0;
    goal.dampingWeight = 0.4;
    goal.limited = limited;
    goal.forceLimit = forceLimit;
    goal.forceLimitWeight = 0.5;
    return goal;
}

Matrix3 negated(const Matrix3& m) {
    return matrix3Scale(-1.0, m);
}

// A share's force as a function of the vertex position, for finite differences.
template <typename Share> auto forceOf(Share share) {
    return [share](const Corners<1>& x) { return Corners<1>{share(x[0]).force}; };
}

} // namespace

TEST(GoalsTest, SpringGoalPullsWithMinusItsEnergyGradientUpToItsCap) {
    const double strength = 2000.0; // k = 2000 x 0.5 x 0.001 = 1
    const auto share = [&](const Vector3& x, bool limited, double limit) {
        VertexShare out;
        EXPECT_TRUE(springGoal(goalAt(x, strength, limited, limit), kStiffnessOnly, out));
        return out;
    };
    const auto uncapped = [&](const Vector3& x) { return share(x, false, 0.0); };
    const auto energy = [](const Corners<1>& x) {
        const Vector3 d = kGoal - x[0];
        return 0.5 * 1.0 * dot(d, d);
    };
    const Corners<1> x = {kPosition};
    expectNear(uncapped(kPosition).force, -numericGradient<1>(energy, x, 1e-6)[0], 1e-8, "force");
    expectNear(uncapped(kPosition).block, negated(numericJacobian<1>(forceOf(uncapped), x, 1e-6)[0][0]), 1e-8,
               "block");

    // Capped at 0.4 x 0.5 x 0.001 below the pull of about 1.06: the force is the cap along d, and the block
    // takes the lowered stiffness cap / |d| on every axis.
    const double cap = 400.0 * 0.5 * 0.001;
    const Vector3 d = kGoal - kPosition;
    const VertexShare capped = share(kPosition, true, 400.0);
    expectNear(capped.force, (cap / length(d)) * d, 1e-15, "capped force");
    expectNear(capped.block, scaledIdentity(cap / length(d)), 1e-15, "capped block");
    // A cap above the pull changes nothing.
    expectNear(share(kPosition, true, 1e5).force, uncapped(kPosition).force, 0.0, "cap above the pull");
}

TEST(GoalsTest, SpringGoalSkipsNegativeStrengthAndNeverPushesAway) {
    VertexShare out;
    EXPECT_FALSE(springGoal(goalAt(kPosition, -1.0), kStiffnessOnly, out));
    // A negative force limit counts as zero: no force, also at the goal itself, where the cap would divide
    // by a zero distance.
    for (const Vector3& x : {kPosition, kGoal}) {
        ASSERT_TRUE(springGoal(goalAt(x, 2000.0, true, -50.0), {1.0, 1.0}, out));
        expectNear(out.force, {}, 0.0, "negative limit");
        for (const double value : out.block.m) {
            EXPECT_TRUE(std::isfinite(value));
        }
    }
    // The damping part of the block: damping x dampingWeight x 0.001.
    ASSERT_TRUE(springGoal(goalAt(kPosition, 0.0), {0.0, 1.0}, out));
    expectNear(out.block, scaledIdentity(3.0 * 0.4 * 0.001), 1e-18, "damping block");
}

TEST(GoalsTest, NormalGoalPullsAcrossTheTrianglesPlaneOnly) {
    const Vector3 n = (1.0 / 3.0) * Vector3{1.0, 2.0, -2.0};
    const double area = 0.25;
    const double stiffness = 4000.0 * area * 0.5 * 0.001;
    const auto share = [&](const Vector3& x) {
        VertexShare out;
        EXPECT_TRUE(normalGoal(goalAt(x, 4000.0), n, area, kStiffnessOnly, out));
        return out;
    };
    // With the normal held, the energy is k s^2 / 2, s = d . n.
    const auto energy = [&](const Corners<1>& x) {
        const double s = dot(kGoal - x[0], n);
        return 0.5 * stiffness * s * s;
    };
    const Corners<1> x = {kPosition};
    expectNear(share(kPosition).force, -numericGradient<1>(energy, x, 1e-6)[0], 1e-8, "force");
    expectNear(share(kPosition).block, negated(numericJacobian<1>(forceOf(share), x, 1e-6)[0][0]), 1e-8,
               "block");

    // In the plane through the goal: no force, the block all the same.
    const Vector3 inPlane = kGoal + Vector3{2.0, -1.0, 0.0};
    expectNear(share(inPlane).force, {}, 0.0, "in the plane");
    expectNear(share(inPlane).block, matrix3Scale(stiffness, outerProduct(n, n)), 1e-15,
               "block in the plane");

    // The cap limits the force, not the block.
    VertexShare capped;
    ASSERT_TRUE(normalGoal(goalAt(kPosition, 4000.0, true, 10.0), n, area, kStiffnessOnly, capped));
    const double s = dot(kGoal - kPosition, n);
    expectNear(capped.force, (s > 0.0 ? 0.005 : -0.005) * n, 1e-15, "capped force");
    expectNear(capped.block, share(kPosition).block, 0.0, "capped block");

    // A negative strength adds nothing, in the plane as well, where the force alone could not tell.
    VertexShare out;
    EXPECT_FALSE(normalGoal(goalAt(kPosition, -4000.0), n, area, kStiffnessOnly, out));
    EXPECT_FALSE(normalGoal(goalAt(inPlane, -4000.0), n, area, kStiffnessOnly, out));
}

TEST(GoalsTest, ConstraintGoalScalesWithMassAndStaysFiniteAtFullStrength) {
    const double mass = 0.02;
    struct Case {
        double strength;
        double strengthWeight;
        double weight; // max(0, min(1, strength) x strengthWeight)
    };
    const Case cases[] = {
        {5.0, 0.5, 0.5}, {0.3, 0.5, 0.15}, {1.0, 1.0, 1.0}, {-2.0, 0.5, 0.0}, {0.5, -1.0, 0.0}};
    const JacobianWeights weights{0.01, 0.1};
    for (const Case& c : cases) {
        GoalVertex goal = goalAt(kPosition, c.strength);
        goal.strengthWeight = c.strengthWeight;
        const double k = 100.0 * mass * c.weight / (1.0000001 - c.weight);
        const double damping = 3.0 * 0.4 * 0.5 * std::sqrt(mass * k);
        const VertexShare share = constraintGoal(goal, mass, weights);
        const std::string name = "strength " + std::to_string(c.strength);
        expectNear(share.force, k * goal.offset, 1e-9 * std::max(1.0, k), name);
        expectNear(share.block, scaledIdentity(0.01 * k + 0.1 * damping), 1e-9 * std::max(1.0, k), name);
        EXPECT_TRUE(std::isfinite(k));
    }
    // Full strength is about 1e9 times the mass.
    GoalVertex full = goalAt(kPosition, 1.0);
    full.strengthWeight = 1.0;
    EXPECT_NEAR(constraintGoal(full, mass, {1.0, 0.0}).block(0, 0), 1e9 * mass, 1e9 * mass * 1e-6);
    // A negative damping damps nothing.
    full.damping = -1.0;
    EXPECT_EQ(constraintGoal(full, mass, {0.0, 1.0}).block(0, 0), 0.0);
}

namespace {

// The goal term alone on one free triangle (vertices 0, 1, 2 in the xy-plane, normal +z) and an
// isolated vertex 3.
class GoalTermTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(solver.setupMesh(meshFromTriangles({0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 2, 0}, {0, 1, 2})));
        solver.setTimeStep(1.0 / 24.0);
        MaterialInput material;
        material.density = 1.0;
        ASSERT_TRUE(solver.setMaterials({material}));
        solver.computeFaceNormals();
    }

    static GoalInput record(std::int16_t method, int firstVertex, int count) {
        GoalInput goal;
        goal.active = true;
        goal.strength = 1000.0;
        goal.damping = 1.0;
        goal.attractionMethod = method;
        goal.firstVertex = firstVertex;
        goal.goalPositions.assign(3 * count, 0.0);
        for (int i = 0; i < count; ++i) {
            goal.goalPositions[3 * i + 2] = 0.5;
        }
        goal.strengthMap.assign(count, 1.0);
        goal.dampingMap.assign(count, 1.0);
        goal.forceLimitMap.assign(count, 1.0);
        return goal;
    }

    void assemble() {
        clearAssembly(solver);
        solver.CalcGoalForce();
    }

    ClothSolver solver;
};

} // namespace

TEST_F(GoalTermTest, EachMethodDrawsFreeVerticesAndSkipsHeldOnes) {
    struct Case {
        std::int16_t method;
        double strength;
        double pull;        // the force on vertex 0, along +z
        bool pullsIsolated; // a force on vertex 3, which has no triangle and no mass
    };
    const double mass = solver.materials.mass[0];
    const Case cases[] = {
        {0, 1000.0, 1.0 * 0.5, true},
        {1, 1000.0, 1000.0 * 0.5 * 0.5 * 0.001, false},
        {2, 0.5, 100.0 * mass * 0.5 / 0.5000001 * 0.5, false},
    };
    for (const Case& c : cases) {
        GoalInput goal = record(c.method, 0, 4);
        goal.strength = c.strength;
        solver.constraintFlag[1] = 1;
        solver.goals.current = {goal};
        assemble();
        const std::string name = "method " + std::to_string(c.method);
        expectNear(Vector3::at(solver.force.data(), 0), {0.0, 0.0, c.pull}, 1e-15 * c.pull, name);
        EXPECT_EQ(solver.inSystem[0], 1) << name;
        EXPECT_GT(solver.diagonalBlocks[0](2, 2), 0.0) << name;
        EXPECT_EQ(solver.inSystem[1], 0) << name << ": held";
        expectNear(Vector3::at(solver.force.data(), 1), {}, 0.0, name + ": held");
        EXPECT_EQ(solver.inSystem[3], 1) << name << ": isolated";
        EXPECT_EQ(length(Vector3::at(solver.force.data(), 3)) > 0.0, c.pullsIsolated) << name;

        // A second record on the same vertices adds its pull again.
        solver.goals.current = {goal, goal};
        assemble();
        expectNear(Vector3::at(solver.force.data(), 0), {0.0, 0.0, 2.0 * c.pull}, 1e-15 * c.pull,
                   name + " twice");
    }
}

TEST_F(GoalTermTest, RecordsWithoutEffect) {
    GoalInput inactive = record(0, 0, 4);
    inactive.active = false;
    GoalInput unknownMethod = record(3, 0, 4);
    // Records the setter would have refused, left from a larger mesh.
    GoalInput pastTheMesh = record(0, 2, 3);
    GoalInput shortMap = record(0, 0, 4);
    shortMap.dampingMap.pop_back();
    GoalInput negativeStrength = record(0, 0, 4);
    negativeStrength.strength = -1.0;
    for (const GoalInput& goal : {inactive, unknownMethod, pastTheMesh, shortMap, negativeStrength}) {
        solver.goals.current = {goal};
        assemble();
        EXPECT_EQ(std::count(solver.inSystem.begin(), solver.inSystem.end(), 1), 0);
        EXPECT_EQ(std::count(solver.force.begin(), solver.force.end(), 0.0), 3 * solver.vertexCount);
    }
}

TEST(GoalStepTest, GoalsAttractByEachMethod) {
    struct Case {
        std::int16_t method;
        double strength;
        double damping;
    };
    const Case cases[] = {{0, 2000.0, 500.0}, {1, 4000.0, 500.0}, {2, 0.5, 1.0}};
    const std::vector<double> rest = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    for (const Case& c : cases) {
        SteppedCloth cloth(meshFromTriangles(rest, {0, 1, 2}), 0.0);
        GoalInput goal;
        goal.active = true;
        goal.strength = c.strength;
        goal.damping = c.damping;
        goal.attractionMethod = c.method;
        goal.goalPositions = rest;
        for (int v = 0; v < 3; ++v) {
            goal.goalPositions[3 * v + 2] = 0.3;
        }
        goal.strengthMap = goal.dampingMap = goal.forceLimitMap = {1.0, 1.0, 1.0};
        cloth.solver.setGoals({goal});
        cloth.run(60);
        const double* x = cloth.solver.getPositions(1);
        for (int v = 0; v < 3; ++v) {
            const Vector3 miss = Vector3::at(goal.goalPositions.data(), v) - Vector3::at(x, v);
            EXPECT_LT(length(miss), 0.05 * 0.3) << "method " << c.method << ", vertex " << v;
        }
    }
}
