#include <limits>

#include <gtest/gtest.h>

#include "solver/ClothSolver.h"
#include "solver/wfSolverAPI.h"
#include "tests/solver/ColliderMeshes.h"
#include "tests/solver/FallingCloth.h"
#include "tests/solver/TestMeshes.h"

namespace {

// A facade over a 6 x 6 sheet at y = 0.005 with collider contact on, and a floor at y = 0 under it.
struct ColliderFacade : testing::Test {
    void SetUp() override {
        ASSERT_TRUE(api.setupMesh(mergedSheet(6, 6)));
        solver = api.clothSolver();
        SolverParameters settings;
        settings.sharpFeatureForce = 1000.0;
        api.setParameters(settings);
        api.setTimeStep(0.01);
        ASSERT_TRUE(api.setMaterials({fallingMaterial()}));
        std::vector<double> pose(solver->getPositions(1), solver->getPositions(1) + 3 * solver->vertexCount);
        for (std::size_t k = 1; k < pose.size(); k += 3) {
            pose[k] = 0.5 * 0.5 * api.getThickness();
        }
        ASSERT_TRUE(api.setInitialPose(pose));
    }

    int contactListTotal() const {
        int total = 0;
        for (int v = 0; v < solver->vertexCount; ++v) {
            total += solver->handler.vertexContacts[v].count();
        }
        return total;
    }
    int contactStateTotal() const {
        int total = 0;
        for (int v = 0; v < solver->vertexCount; ++v) {
            total += api.getVertexContactState(v);
        }
        return total;
    }

    wfSolverAPI api;
    const ClothSolver* solver = nullptr;
    ColliderInput floor = floorCollider(0.0, -2.0, -3.5, 4.0, 2.0);
};

TEST_F(ColliderFacade, FrameJumpFindsContactsAtTheCurrentPositions) {
    api.setColliders({floor});
    EXPECT_EQ(contactListTotal(), 0);
    api.setContactStateFrame(0);
    EXPECT_EQ(contactListTotal(), solver->vertexCount);
    EXPECT_EQ(contactStateTotal(), solver->vertexCount);
    // The next frame only moves the stamp; a jump finds them again after a step moved the collider away.
    translate(floor, {0.0, -1.0, 0.0});
    ASSERT_TRUE(api.updateColliders({floor}));
    StepStats stats;
    ASSERT_EQ(api.advance(stats), 1);
    EXPECT_EQ(contactListTotal(), 0);
    api.setContactStateFrame(1);
    EXPECT_EQ(contactListTotal(), 0);
    EXPECT_EQ(contactStateTotal(), solver->vertexCount) << "the state follows the next step";
    api.setContactStateFrame(5);
    EXPECT_EQ(contactListTotal(), 0);
    EXPECT_EQ(contactStateTotal(), 0);
}

TEST_F(ColliderFacade, SetAndClearLeaveNoContact) {
    api.setColliders({floor});
    api.setContactStateFrame(0);
    ASSERT_GT(contactStateTotal(), 0);
    api.setColliders({floor});
    EXPECT_EQ(contactStateTotal(), 0);
    EXPECT_EQ(contactListTotal(), 0);
    api.setContactStateFrame(3);
    ASSERT_GT(contactStateTotal(), 0);
    api.clearColliders();
    EXPECT_EQ(contactStateTotal(), 0);
    EXPECT_EQ(contactListTotal(), 0);
    StepStats stats;
    EXPECT_EQ(api.advance(stats), 1);
    EXPECT_EQ(contactListTotal(), 0);
}

TEST_F(ColliderFacade, UpdateMovesThePoints) {
    api.setColliders({floor});
    translate(floor, {0.0, 0.25, 0.0});
    EXPECT_TRUE(api.updateColliders({floor}));
    EXPECT_EQ(solver->colliders.currentPoint(0).y, 0.25);
    EXPECT_EQ(solver->colliders.displacement(2).y, 0.25);
}

// Keyed, the collider blends from where it stands to the frame's end at every sub-step and lands there.
TEST_F(ColliderFacade, KeyedCollidersBlendPerSubStepAndLandOnTheEnd) {
    api.setColliders({floor});
    api.setInterpolateInputs(true);
    ColliderInput raised = floor;
    translate(raised, {0.0, -0.4, 0.0});
    ASSERT_TRUE(api.updateColliders({raised}));
    EXPECT_EQ(solver->colliders.currentPoint(0).y, 0.0) << "nothing moves before the frame";
    StateSequence states;
    StepStats stats;
    const int subSteps = 4;
    ASSERT_EQ(api.advanceFrame(stats, subSteps, states), 1);
    EXPECT_EQ(solver->colliders.pointBuffers[solver->colliders.previousIndex],
              solver->colliders.frameEndPositions);
}

// A keyed floor rising under the resting sheet by less than the contact distance per sub-step carries it
// up at every sub-step: had it jumped to the frame's end at once, it would have passed the sheet in the
// first one.
TEST_F(ColliderFacade, KeyedColliderCarriesTheClothAtEverySubStep) {
    api.setColliders({floor});
    api.setContactStateFrame(0);
    api.setInterpolateInputs(true);
    const double h = 0.5 * api.getThickness();
    const double rise = 1.6 * h;
    ColliderInput raised = floor;
    translate(raised, {0.0, rise, 0.0});
    ASSERT_TRUE(api.updateColliders({raised}));
    StateSequence states;
    StepStats stats;
    const int subSteps = 4;
    ASSERT_EQ(api.advanceFrame(stats, subSteps, states), 1);
    ASSERT_EQ(states.size(), static_cast<std::size_t>(subSteps + 1));
    for (int k = 1; k <= subSteps; ++k) {
        const double floorHeight = rise * k / subSteps;
        for (int v = 0; v < solver->vertexCount; ++v) {
            const double y = states[k][3 * v + 1];
            EXPECT_GT(y, floorHeight) << "sub-step " << k << ", vertex " << v;
            EXPECT_LT(y, floorHeight + 2.0 * h) << "sub-step " << k << ", vertex " << v;
        }
    }
}

// With the collider switch off the step finds no contact and keeps none of an earlier one.
TEST_F(ColliderFacade, ColliderSwitchOffEmptiesTheContacts) {
    api.setColliders({floor});
    api.setContactStateFrame(0);
    ASSERT_GT(contactListTotal(), 0);
    SolverParameters settings = solver->parameters;
    settings.solidCollision = false;
    settings.selfCollision = true;
    api.setParameters(settings);
    StepStats stats;
    ASSERT_EQ(api.advance(stats), 1);
    EXPECT_EQ(contactListTotal(), 0);
}

// Collider records from outside: values that are not finite numbers, ids outside the record and arrays of
// the wrong length neither crash nor reach the contacts; an update that does not fit the last build is
// refused.
TEST_F(ColliderFacade, InvalidCollidersAreLeftOutOrRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        ColliderInput record;
    };
    std::vector<Case> cases;
    for (const double bad : {nan, inf, -inf}) {
        ColliderInput record = floor;
        record.points[4] = bad;
        cases.push_back({"coordinate not finite", record});
    }
    ColliderInput badId = floor;
    badId.triangles[1] = 99;
    cases.push_back({"point id outside", badId});
    ColliderInput negativeId = floor;
    negativeId.edges[0] = -3;
    cases.push_back({"negative point id", negativeId});
    ColliderInput badTriangle = floor;
    badTriangle.edgeTriangles[0] = 2;
    cases.push_back({"edge triangle outside", badTriangle});
    ColliderInput shortEdges = floor;
    shortEdges.edgeTriangles.resize(3);
    cases.push_back({"edge triangles of the wrong length", shortEdges});
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        api.setColliders({c.record, floor});
        EXPECT_NE(testing::internal::GetCapturedStderr().find("collider 0"), std::string::npos) << c.name;
        EXPECT_EQ(solver->colliders.entries.size(), 2u) << c.name;
        api.setContactStateFrame(solver->contactStateFrame + 2);
        for (int v = 0; v < solver->vertexCount; ++v) {
            for (int k = 0; k < solver->handler.vertexContacts[v].count(); ++k) {
                EXPECT_EQ(solver->colliders.triangleCollider[solver->handler.vertexContacts[v].at(k).element],
                          1);
            }
        }
        StepStats stats;
        EXPECT_EQ(api.advance(stats), 1) << c.name;
    }
    api.setColliders({floor});
    ColliderInput wrongCount = floor;
    wrongCount.points.resize(9);
    for (const std::vector<ColliderInput>& list :
         {std::vector<ColliderInput>{}, std::vector<ColliderInput>{wrongCount},
          std::vector<ColliderInput>{cases[0].record}}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(api.updateColliders(list));
        EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    }
    EXPECT_EQ(solver->colliders.currentPoint(1).x, 4.0);
}

} // namespace
