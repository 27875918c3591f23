/*
 * Pins down what the solver's input setters store, report and change at once. A list goes to the
 * current copy or, with interpolateInputs on, to the end copy while the current one is copied to
 * the start. Per-vertex fields are cut or filled up to the mesh size; records that do not fit stay
 * in the list and get one line each on stderr, so that positions in the list stay valid for
 * blending. Constraints that switch collision off also clear collision flags, and that has to hold
 * through set-up and map updates.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "solver/ClothSolver.h"
#include "tests/solver/TestMeshes.h"

namespace {

class InputSettersTest : public ::testing::Test {
protected:
    // Sixteen vertices: 15 is the last valid index, 16 the first one past the mesh, and a field
    // holds 48 values.
    void SetUp() override { ASSERT_TRUE(solver.setupMesh(mergedSheet(4, 4))); }

    static SpringInput spring(int first, int second) {
        SpringInput record;
        record.active = true;
        record.vertex1 = first;
        record.vertex2 = second;
        return record;
    }
    // The first vertex serves as a label that tells the springs of a list apart.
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

// The rows form one sequence on one solver, each starting from the copies the row before it left.
// A direct call replaces the current copy and leaves the keyed ones alone: in the last row 4
// replaces 1, while the start stays {1} and the end {3}.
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

// A short list is filled up with zeros and a long one is cut, so 3 values become 48 and so do 60.
// The force was not set before, which makes its start copy 48 zeros. The reference acceleration
// takes its value at once even with interpolateInputs on.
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

// Set-up may resize values that were set before it but must not reset them. The force already has
// 48 values and stays as it is; the velocity's 60 are cut.
TEST(InputSettersBeforeSetupTest, FieldsAndRecordsSetBeforeSetupKeepTheirValues) {
    ClothSolver solver;
    std::vector<double> pull(3 * 16, 0.0);
    for (std::size_t k = 0; k < pull.size(); k += 3) {
        pull[k] = 0.75;
    }
    solver.setExternalForce(pull);
    solver.setVelocityField(std::vector<double>(3 * 20, 2.0));
    ConstraintInput held;
    held.active = true;
    held.enableCollision = false;
    // Vertex 5 will be in the mesh and 40 will not. The record has to come through set-up
    // unchanged, while its exclusion still reaches vertex 5.
    held.vertexIndices = {5, 40};
    held.targets.assign(6, 0.0);
    testing::internal::CaptureStderr();
    solver.setConstraints({held});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "without a mesh there is nothing to check";

    ASSERT_TRUE(solver.setupMesh(mergedSheet(4, 4)));
    EXPECT_EQ(solver.externalForce.current, pull);
    EXPECT_EQ(solver.velocityField.current, std::vector<double>(48, 2.0)) << "cut to three values per vertex";
    EXPECT_EQ(solver.velocityField.start.size(), 48u);
    EXPECT_EQ(solver.constraints.current[0].vertexIndices, (std::vector<int>{5, 40}));
    EXPECT_EQ(solver.selfCollisionVertexFlags[5], 0) << "the exclusion meets the mesh at set-up";
    EXPECT_EQ(solver.solidCollisionVertexFlags[5], 0);
}

// The lists mix records that fit with ones that break a single limit. The stored count must equal
// the given count, since dropping a record would shift those behind it and pair them wrongly in a
// blend. Comparing the whole stderr text also shows that fitting records stay silent.
TEST_F(InputSettersTest, RecordsStayInTheirPlacesAndEachMisfitIsReportedOnce) {
    ConstraintInput good;
    good.active = true;
    good.vertexIndices = {0};
    good.targets = {0, 0, 0};
    ConstraintInput beyond = good;
    beyond.vertexIndices = {3, 16};
    beyond.targets = {0, 0, 0, 0, 0, 0};
    ConstraintInput negative = good;
    negative.vertexIndices = {-1};

    AttachSpringInput attached;
    attached.vertex = 0;
    attached.triangle[0] = 5;
    attached.triangle[1] = 6;
    attached.triangle[2] = 9;
    AttachSpringInput negativeVertex = attached;
    negativeVertex.vertex = -1;
    AttachSpringInput cornerBeyond = attached;
    cornerBeyond.triangle[2] = 16;

    GoalInput goal;
    // Four vertices from 12 end exactly at 15, the last one; from 13 they would need vertex 16.
    goal.firstVertex = 12;
    goal.goalPositions.assign(12, 0.0);
    goal.strengthMap = goal.dampingMap = goal.forceLimitMap = {1, 1, 1, 1};
    GoalInput pastTheEnd = goal;
    pastTheEnd.firstVertex = 13;
    GoalInput negativeFirst = goal;
    negativeFirst.firstVertex = -1;
    GoalInput shortMap = goal;
    shortMap.forceLimitMap.pop_back();
    GoalInput empty;
    empty.firstVertex = 16; // a goal of no vertices fits anywhere

    RestShapeInput rest;
    rest.preserveStretch = true;
    rest.triangleCount = solver.triangleCount;
    rest.restPositions = solver.positionBuffers[0];
    RestShapeInput tooFewPositions = rest;
    tooFewPositions.restPositions.resize(30);
    RestShapeInput trianglesBeyond = rest;
    // The triangle count already covers the whole mesh, so an offset of 1 runs one triangle past
    // its end.
    trianglesBeyond.triangleOffset = 1;
    RestShapeInput bendsBeyond = rest;
    bendsBeyond.preserveBending = true;
    bendsBeyond.bendCount = solver.bendCount + 1;

    struct Case {
        const char* name;
        std::function<std::size_t()> setAndCount; // sets a list and returns how many records were stored
        std::size_t given;
        std::string messages;
    };
    const Case cases[] = {
        {"constraints",
         [&] {
             solver.setConstraints({beyond, good, negative});
             return solver.constraints.current.size();
         },
         3,
         "Weftrix : constraint 0 skips its entries outside the mesh: vertex 16 is not in the mesh\n"
         "Weftrix : constraint 2 skips its entries outside the mesh: vertex -1 is not in the mesh\n"},
        // Negative spring ends are anchors.
        {"springs",
         [&] {
             // An anchor does not excuse the other end: the last spring is reported for vertex 16
             // although its second end is an anchor. A spring with two anchors is accepted, and so
             // is one that ends at vertex 15.
             solver.setSprings({spring(0, 16), spring(-1, 3), spring(-1, -1), spring(2, 15), spring(16, -1)});
             EXPECT_EQ(firstVertices(solver.springs.current), (std::vector<int>{0, -1, -1, 2, 16}));
             return solver.springs.current.size();
         },
         5,
         "Weftrix : spring 0 is skipped: vertex 16 is not in the mesh\n"
         "Weftrix : spring 4 is skipped: vertex 16 is not in the mesh\n"},
        // An attach spring has no anchor; keyed, the list goes to the end copy.
        {"attach springs",
         [&] {
             solver.interpolateInputs = true;
             solver.setAttachSprings({negativeVertex, attached, cornerBeyond});
             // The cases share one solver, and the goals and rest shapes that follow are read from
             // the current copy, so keying has to end here.
             solver.interpolateInputs = false;
             return solver.attachSprings.end.size();
         },
         3,
         "Weftrix : attach spring 0 is skipped: vertex -1 is not in the mesh\n"
         "Weftrix : attach spring 2 is skipped: vertex 16 is not in the mesh\n"},
        {"goals",
         [&] {
             solver.setGoals({pastTheEnd, goal, negativeFirst, shortMap, empty});
             return solver.goals.current.size();
         },
         5,
         "Weftrix : goal 0 is skipped: its vertices or maps do not fit the mesh\n"
         "Weftrix : goal 2 is skipped: its vertices or maps do not fit the mesh\n"
         "Weftrix : goal 3 is skipped: its vertices or maps do not fit the mesh\n"},
        {"rest shapes",
         [&] {
             solver.setRestShapes({tooFewPositions, rest, trianglesBeyond, bendsBeyond});
             return solver.restShapes.current.size();
         },
         4,
         "Weftrix : rest shape 0 is skipped: its ranges or positions do not fit the mesh\n"
         "Weftrix : rest shape 2 is skipped: its ranges or positions do not fit the mesh\n"
         "Weftrix : rest shape 3 is skipped: its ranges or positions do not fit the mesh\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.setAndCount(), c.given) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.messages) << c.name;
    }
}

// A map of ones asks for collision at every vertex, so it would bring vertex 5 back if the
// exclusion did not hold against it. Excluding a vertex also takes out the triangles around it and
// the three edges of each.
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
    // Setting the map again makes the flags follow it with the inactive record in place, before
    // vertex 5 is checked.
    ASSERT_TRUE(solver.setSelfCollisionMap(std::vector<double>(16, 1.0)));
    EXPECT_EQ(solver.selfCollisionVertexFlags[5], 1) << "an inactive record excludes nothing";
}

// The stored record outlives the change from 16 vertices to 4. Index 15 now lies past the flag
// arrays and must be skipped, while vertex 1 stays excluded both after set-up and after the maps
// are set.
TEST_F(InputSettersTest, ExclusionMeetsASmallerMeshOnlyWhereItsVerticesFit) {
    ConstraintInput held;
    held.active = true;
    held.enableCollision = false;
    held.vertexIndices = {1, 15};
    held.targets.assign(6, 0.0);
    solver.setConstraints({held});

    ASSERT_TRUE(solver.setupMesh(mergedSheet(2, 2)));
    const auto vertexFlags = [&] {
        return std::vector<std::uint8_t>(solver.selfCollisionVertexFlags.begin(),
                                         solver.selfCollisionVertexFlags.end());
    };
    EXPECT_EQ(vertexFlags(), (std::vector<std::uint8_t>{1, 0, 1, 1}));
    ASSERT_TRUE(solver.setSelfCollisionMap(std::vector<double>(4, 1.0)));
    ASSERT_TRUE(solver.setSolidCollisionMap(std::vector<double>(4, 1.0)));
    EXPECT_EQ(vertexFlags(), (std::vector<std::uint8_t>{1, 0, 1, 1}));
    EXPECT_EQ(solver.solidCollisionVertexFlags[1], 0);
}

// Contact state carries over when the frame stays the same or moves on by one. A jump ahead, from
// 1 to 3, or a step back, from 3 to 2, clears it, and so does the first call after set-up.
TEST_F(InputSettersTest, ContactStateFrameMovesOrRebuilds) {
    struct Call {
        int frame;
        bool rebuilds;
    };
    const Call calls[] = {{0, true}, {0, false}, {1, false}, {3, true}, {2, true}};
    for (const Call& call : calls) {
        // Ones before each call, so that a rebuild shows as a zero.
        std::fill(solver.contactState.begin(), solver.contactState.end(), std::uint8_t{1});
        solver.setContactStateFrame(call.frame);
        EXPECT_EQ(solver.contactStateFrame, call.frame);
        EXPECT_EQ(solver.contactState[0], call.rebuilds ? 0 : 1) << "frame " << call.frame;
    }
}
