// Constraint, goal and rest shape nodes wired to the cloths reach the solver in merged vertex numbers; the
// supplied states of the cloths are read back by cloth, and held where the node holds them.
#include "GatheringNodeTypes.h"
#include "SolverScene.h"

#include "nodes/solver/StateHold.h"
#include "solver/ClothSolver.h"

#include <maya/MFnMatrixData.h>
#include <maya/MFnVectorArrayData.h>

#include <wfhost/HostControl.h>

#include "../host/MeshFixtures.h"

#include <numeric>

namespace {

class ConstraintGatheringTest : public SolverScene {
protected:
    void SetUp() override {
        SolverScene::SetUp();
        loadGatheringNodeTypes();
    }
    MObject addConstraint(const MObject& cloth, const std::vector<int>& indices,
                          const std::vector<MVector>& positions) {
        const MObject node = create(kConstraintStandIn);
        setInts(plug(node, "vertexIndices"), indices);
        EXPECT_TRUE(plug(node, "outputPositions")
                        .setValue(MFnVectorArrayData().create(
                            MVectorArray(positions.data(), static_cast<unsigned>(positions.size())))));
        EXPECT_TRUE(run(std::string("connectAttr -na ") + MFnDependencyNode(node).name().asChar() +
                        ".message " + MFnDependencyNode(cloth).name().asChar() + ".constraint"));
        return node;
    }
    const std::vector<ConstraintInput>& gatheredConstraints() {
        build([](SolverProbe& probe, MDataBlock& block) { probe.gatherConstraints(block.context()); });
        return core().constraints.current;
    }
    std::vector<std::string> warnings() const {
        std::vector<std::string> texts;
        for (const auto& message : wfhost::messages()) {
            if (message.kind == wfhost::Message::Kind::Warning) {
                texts.push_back(message.text);
            }
        }
        return texts;
    }
};

TEST_F(ConstraintGatheringTest, RecordsFollowTheElementsInMergedNumbers) {
    const MObject first = addGridCloth(10, 10, 1.0, 0, "first");
    const MObject second = addGridCloth(10, 5, 1.0, 1, "second");
    addConstraint(second, {0, 4}, {{1, 2, 3}, {4, 5, 6}});
    addConstraint(second, {1}, {{0, 0, 0}, {1, 1, 1}});
    addConstraint(second, {2, 120, 3}, {{7, 7, 7}, {8, 8, 8}, {9, 9, 9}});
    addConstraint(first, {99}, {{0, 1, 0}});
    const std::vector<ConstraintInput>& records = gatheredConstraints();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].vertexIndices, std::vector<int>{99});
    EXPECT_EQ(records[1].vertexIndices, (std::vector<int>{100, 104}));
    EXPECT_EQ(records[1].targets, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    // The entry past the cloth goes; the record's other entries stay.
    EXPECT_EQ(records[2].vertexIndices, (std::vector<int>{102, 103}));
    EXPECT_EQ(records[2].targets, (std::vector<double>{7, 7, 7, 9, 9, 9}));
    EXPECT_EQ(records[2].kind, 0);
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_NE(warnings()[0].find("120"), std::string::npos);
}

// Targets move with the reference frame; filters turn with it.
TEST_F(ConstraintGatheringTest, TargetsAndFiltersFollowTheReferenceFrame) {
    const MObject cloth = addGridCloth(3, 3, 1.0, 0, "cloth");
    const MObject node = addConstraint(cloth, {4}, {{1, 0, 0}});
    MMatrix lineAlongX;
    for (unsigned row = 0; row < 4; ++row) {
        for (unsigned column = 0; column < 4; ++column) {
            lineAlongX[row][column] = row == 0 && column == 0 ? 1.0 : 0.0;
        }
    }
    ASSERT_TRUE(plug(node, "filterMatrix").setValue(MFnMatrixData().create(lineAlongX)));
    EXPECT_EQ(gatheredConstraints()[0].filter(0, 0), 1.0);
    MMatrix quarterTurn;
    quarterTurn[0][0] = 0.0;
    quarterTurn[0][1] = 1.0;
    quarterTurn[1][0] = -1.0;
    quarterTurn[1][1] = 0.0;
    quarterTurn[3][2] = 5.0;
    const MObject holder = create("testDataHolder");
    ASSERT_TRUE(plug(holder, "placement").setValue(MFnMatrixData().create(quarterTurn)));
    ASSERT_TRUE(wfhost::connectPlugs(plug(holder, "placement"), plug(solverNode, "referenceTransform")));
    const ConstraintInput record = gatheredConstraints()[0];
    EXPECT_EQ(record.targets, (std::vector<double>{0, 1, 5}));
    EXPECT_NEAR(record.filter(0, 0), 0.0, 1e-15);
    EXPECT_NEAR(record.filter(1, 1), 1.0, 1e-15);
}

TEST_F(ConstraintGatheringTest, ConstraintWithMismatchedArraysIsLeftOut) {
    const MObject cloth = addGridCloth(3, 3, 1.0, 0, "cloth");
    addConstraint(cloth, {0, 1}, {{0, 0, 0}});
    addConstraint(cloth, {2}, {{0, 0, 0}});
    const std::vector<ConstraintInput>& records = gatheredConstraints();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].vertexIndices, std::vector<int>{2});
}

// A goal whose mesh is not the cloth's stays in the list, switched off.
TEST_F(ConstraintGatheringTest, GoalsKeepTheirPlacesAndMismatchedMeshesAreSwitchedOff) {
    addGridCloth(2, 2, 1.0, 0, "first");
    const MObject second = addGridCloth(2, 2, 1.0, 1, "second");
    const std::vector<MPoint> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::vector<MPoint> pentagon{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.5, 2, 0}, {0, 1, 0}};
    for (const auto* points : {&square, &pentagon}) {
        const MObject goal = create(kGoalStandIn);
        std::vector<int> corners(points->size());
        std::iota(corners.begin(), corners.end(), 0);
        ASSERT_TRUE(plug(goal, "outputGoalMesh").setValue(makeMesh(*points, {corners})));
        setDoubles(plug(goal, "strengthMap"), std::vector<double>(4, 0.5));
        ASSERT_TRUE(run(std::string("connectAttr -na ") + MFnDependencyNode(goal).name().asChar() +
                        ".message second.goal"));
    }
    build([](SolverProbe& probe, MDataBlock& block) { probe.gatherGoals(block.context()); });
    const std::vector<GoalInput>& goals = core().goals.current;
    ASSERT_EQ(goals.size(), 2u);
    EXPECT_TRUE(goals[0].active);
    EXPECT_EQ(goals[0].firstVertex, 4);
    EXPECT_EQ(goals[0].goalPositions.size(), 12u);
    EXPECT_EQ(goals[0].strengthMap, std::vector<double>(4, 0.5));
    EXPECT_FALSE(goals[1].active);
    EXPECT_TRUE(plug(second, "active").asBool());
}

// A rest mesh needs a point for every cloth vertex; more are accepted.
TEST_F(ConstraintGatheringTest, RestShapesNeedAPointPerVertex) {
    addGridCloth(3, 3, 1.0, 0, "first");
    const MObject second = addGridCloth(2, 2, 1.0, 1, "second");
    const MObject third = addGridCloth(2, 2, 1.0, 2, "third");
    const MObject rest = create("mesh", "restSource");
    ASSERT_TRUE(
        plug(rest, "inMesh")
            .setValue(makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 2, 2}}, {{0, 1, 2, 3}})));
    const MObject shortRest = create("mesh", "shortSource");
    ASSERT_TRUE(plug(shortRest, "inMesh").setValue(makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1, 2}})));
    ASSERT_TRUE(wfhost::connectPlugs(plug(rest, "outMesh"), plug(second, "restShape")));
    ASSERT_TRUE(wfhost::connectPlugs(plug(shortRest, "outMesh"), plug(third, "restShape")));
    ASSERT_TRUE(plug(second, "preserveBendingFromRestShape").setValue(true));
    build([](SolverProbe& probe, MDataBlock& block) { probe.gatherRestShapes(block.context()); });
    const std::vector<RestShapeInput>& shapes = core().restShapes.current;
    ASSERT_EQ(shapes.size(), 1u);
    const SolverClothEntry& entry = solver().clothEntries[1];
    EXPECT_EQ(shapes[0].vertexOffset, 9);
    EXPECT_EQ(shapes[0].triangleOffset, entry.triangleOffset);
    EXPECT_EQ(shapes[0].bendCount, entry.facePairCount);
    EXPECT_EQ(shapes[0].restPositions.size(), 15u);
    EXPECT_TRUE(shapes[0].preserveBending);
}

TEST(StateHoldTest, HeldVerticesAndConstraintKinds) {
    const struct {
        std::vector<int> listed;
        bool holdListed;
        std::vector<int> held;
    } cases[] = {{{}, false, {0, 1, 2, 3}}, {{}, true, {}},         {{2, 0}, true, {0, 2}},
                 {{2, 0}, false, {1, 3}},   {{-1, 4, 9}, true, {}}, {{1, 1}, false, {0, 2, 3}}};
    for (const auto& c : cases) {
        EXPECT_EQ(heldVertices(c.listed, 4, c.holdListed), c.held);
    }
    EXPECT_TRUE(heldVertices(std::vector<int>{0}, 0, false).empty());
    const std::pair<unsigned, int> kinds[] = {
        {0xF0007, 0}, {0xF0012, 0}, {0xF0008, 1}, {0xF0009, 2}, {0x7F3B0, 0}};
    for (const auto& [id, kind] : kinds) {
        EXPECT_EQ(constraintKind(id), kind) << std::hex << id;
    }
}

} // namespace
