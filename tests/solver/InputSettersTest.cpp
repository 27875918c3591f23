#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "solver/ClothSolver.h"
#include "tests/solver/TestMeshes.h"

namespace {

class InputSettersTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(solver.setupMesh(mergedSheet(4, 4))); }

    static SpringInput spring(int first, int second) {
        SpringInput record;
        record.active = true;
        record.vertex1 = first;
        record.vertex2 = second;
        return record;
    }
    static std::vector<int> firstVertices(const std::vector<SpringInput>& springs) {
        std::vector<int> vertices;
        for (const SpringInput& record : springs) {
            vertices.push_back(record.vertex1);
        }
        return vertices;
    }

    ClothSolver solver;
};

} // namespace

TEST_F(InputSettersTest, KeyedAndDirectSettersKeepTheirCopies) {
    struct Call {
        bool keyed;
        int vertex;
        std::vector<int> current, start, end;
    };
    // Each call's argument is one spring whose first vertex is `vertex`; the lists hold the first vertices.
    const Call calls[] = {
        {false, 1, {1}, {}, {}},
        {true, 2, {1}, {1}, {2}},
        {true, 3, {1}, {1}, {3}}, // a second keyed call starts again from the unchanged current copy
        {false, 4, {4}, {1}, {3}},
    };
    for (const Call& call : calls) {
        solver.interpolateInputs = call.keyed;
        solver.setSprings({spring(call.vertex, 0)});
        EXPECT_EQ(firstVertices(solver.springs.current), call.current) << "after setting " << call.vertex;
        EXPECT_EQ(firstVertices(solver.springs.start), call.start) << "after setting " << call.vertex;
        EXPECT_EQ(firstVertices(solver.springs.end), call.end) << "after setting " << call.vertex;
    }
}

TEST_F(InputSettersTest, FieldsAreBroughtToThreeValuesPerVertex) {
    solver.setVelocityField({1, 2, 3});
    EXPECT_EQ(solver.velocityField.current.size(), 48u);
    EXPECT_EQ(solver.velocityField.current[2], 3.0);
    EXPECT_EQ(solver.velocityField.current[3], 0.0);
    solver.interpolateInputs = true;
    solver.setExternalForce(std::vector<double>(60, 1.0));
    EXPECT_EQ(solver.externalForce.end, std::vector<double>(48, 1.0));
    EXPECT_EQ(solver.externalForce.start, std::vector<double>(48, 0.0));
    solver.setReferenceAcceleration(1, 2, 3);
    EXPECT_EQ(solver.referenceAcceleration[2], 3.0);
}

TEST_F(InputSettersTest, ConstraintsNamingVerticesOutsideTheMeshAreDropped) {
    ConstraintInput good;
    good.active = true;
    good.vertexIndices = {0};
    good.targets = {0, 0, 0};
    ConstraintInput bad = good;
    bad.vertexIndices = {3, 16};
    bad.targets = {0, 0, 0, 0, 0, 0};
    ConstraintInput negative = good;
    negative.vertexIndices = {-1};
    testing::internal::CaptureStderr();
    solver.setConstraints({bad, good, negative});
    const std::string messages = testing::internal::GetCapturedStderr();
    ASSERT_EQ(solver.constraints.current.size(), 1u);
    EXPECT_EQ(solver.constraints.current[0].vertexIndices, std::vector<int>{0});
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 2) << messages;
}

TEST_F(InputSettersTest, RestShapesThatDoNotFitAreDropped) {
    RestShapeInput fits;
    fits.preserveStretch = true;
    fits.triangleCount = solver.triangleCount;
    fits.restPositions = solver.positionBuffers[0];
    RestShapeInput tooFewPositions = fits;
    tooFewPositions.restPositions.resize(30);
    RestShapeInput beyondTheMesh = fits;
    beyondTheMesh.triangleOffset = 1;
    RestShapeInput bendsBeyond = fits;
    bendsBeyond.preserveBending = true;
    bendsBeyond.bendCount = solver.bendCount + 1;
    testing::internal::CaptureStderr();
    solver.setRestShapes({tooFewPositions, fits, beyondTheMesh, bendsBeyond});
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(solver.restShapes.current.size(), 1u);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 3) << messages;
}

TEST_F(InputSettersTest, SpringsAndAttachSpringsNamingVerticesOutsideTheMeshAreDropped) {
    // Negative spring ends are anchors; an attach spring has no anchor.
    testing::internal::CaptureStderr();
    solver.setSprings({spring(0, 16), spring(-1, 3), spring(-1, -1), spring(2, 15), spring(16, -1)});
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(firstVertices(solver.springs.current), (std::vector<int>{-1, -1, 2}));
    EXPECT_EQ(messages, "Weftrix : spring 0 dropped: vertex 16 is not in the mesh\n"
                        "Weftrix : spring 4 dropped: vertex 16 is not in the mesh\n");

    AttachSpringInput fits;
    fits.vertex = 0;
    fits.triangle[0] = 5;
    fits.triangle[1] = 6;
    fits.triangle[2] = 9;
    AttachSpringInput negativeVertex = fits;
    negativeVertex.vertex = -1;
    AttachSpringInput cornerBeyond = fits;
    cornerBeyond.triangle[2] = 16;
    testing::internal::CaptureStderr();
    solver.interpolateInputs = true;
    solver.setAttachSprings({negativeVertex, fits, cornerBeyond});
    messages = testing::internal::GetCapturedStderr();
    ASSERT_EQ(solver.attachSprings.end.size(), 1u);
    EXPECT_EQ(solver.attachSprings.end[0].vertex, 0);
    EXPECT_EQ(messages, "Weftrix : attach spring 0 dropped: vertex -1 is not in the mesh\n"
                        "Weftrix : attach spring 2 dropped: vertex 16 is not in the mesh\n");
}

TEST_F(InputSettersTest, GoalsWhoseVerticesOrMapsDoNotFitAreDropped) {
    GoalInput fits;
    fits.firstVertex = 12;
    fits.goalPositions.assign(12, 0.0);
    fits.strengthMap = fits.dampingMap = fits.forceLimitMap = {1, 1, 1, 1};
    GoalInput pastTheEnd = fits;
    pastTheEnd.firstVertex = 13;
    GoalInput negativeFirst = fits;
    negativeFirst.firstVertex = -1;
    GoalInput shortMap = fits;
    shortMap.forceLimitMap.pop_back();
    GoalInput empty;
    empty.firstVertex = 16;
    testing::internal::CaptureStderr();
    solver.setGoals({pastTheEnd, fits, negativeFirst, shortMap, empty});
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(solver.goals.current.size(), 2u) << "a goal of no vertices fits anywhere";
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 3) << messages;
    EXPECT_EQ(messages.substr(0, messages.find('\n')),
              "Weftrix : goal 0 dropped: its vertices or maps do not fit the mesh");
}

TEST_F(InputSettersTest, CollisionExclusionClearsVertexTrianglesAndEdgesAndSurvivesMapUpdates) {
    ConstraintInput held;
    held.active = true;
    held.enableCollision = false;
    held.vertexIndices = {5};
    held.targets = {0, 0, 0};
    solver.setConstraints({held});

    const auto checkExcluded = [&] {
        EXPECT_EQ(solver.selfCollisionVertexFlags[5], 0);
        EXPECT_EQ(solver.solidCollisionVertexFlags[5], 0);
        for (const int t : solver.vertexTriangles[5]) {
            EXPECT_EQ(solver.selfCollisionTriangleFlags[t], 0);
            EXPECT_EQ(solver.solidCollisionTriangleFlags[t], 0);
            for (int corner = 0; corner < 3; ++corner) {
                EXPECT_EQ(solver.selfCollisionEdgeFlags[solver.triangleEdges[3 * t + corner]], 0);
                EXPECT_EQ(solver.solidCollisionEdgeFlags[solver.triangleEdges[3 * t + corner]], 0);
            }
        }
        EXPECT_EQ(solver.selfCollisionVertexFlags[15], 1) << "a vertex far from 5 keeps colliding";
    };
    checkExcluded();
    ASSERT_TRUE(solver.setSelfCollisionMap(std::vector<double>(16, 1.0)));
    ASSERT_TRUE(solver.setSolidCollisionMap(std::vector<double>(16, 1.0)));
    checkExcluded();

    held.active = false;
    solver.setConstraints({held});
    ASSERT_TRUE(solver.setSelfCollisionMap(std::vector<double>(16, 1.0)));
    EXPECT_EQ(solver.selfCollisionVertexFlags[5], 1) << "an inactive record excludes nothing";
}

TEST_F(InputSettersTest, ContactStateFrameMovesOrRebuilds) {
    struct Call {
        int frame;
        bool rebuilds;
    };
    const Call calls[] = {{0, true}, {0, false}, {1, false}, {3, true}, {2, true}};
    for (const Call& call : calls) {
        std::fill(solver.contactState.begin(), solver.contactState.end(), std::uint8_t{1});
        solver.setContactStateFrame(call.frame);
        EXPECT_EQ(solver.contactStateFrame, call.frame);
        EXPECT_EQ(solver.contactState[0], call.rebuilds ? 0 : 1) << "frame " << call.frame;
    }
}
