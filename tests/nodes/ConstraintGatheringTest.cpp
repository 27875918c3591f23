// Constraint, goal and rest shape nodes wired to the cloths reach the solver in merged vertex numbers; the
// supplied states of the cloths are read back by cloth, and held where the node holds them.
#include "GatheringNodeTypes.h"
#include "SolverScene.h"
#include "Translation.h"

#include "nodes/solver/StateHold.h"
#include "solver/ClothSolver.h"

#include <maya/MFnMatrixData.h>
#include <maya/MFnVectorArrayData.h>

#include <wfhost/HostControl.h>

#include "../host/MeshFixtures.h"

#include <numeric>

namespace {

MObject vectorArray(const std::vector<MVector>& values) {
    return MFnVectorArrayData().create(MVectorArray(values.data(), static_cast<unsigned>(values.size())));
}

class ConstraintGatheringTest : public SolverScene {
protected:
    void SetUp() override {
        SolverScene::SetUp();
        loadGatheringNodeTypes();
    }
    // A node of `type` that holds the cloth's vertices `indices`, with `positions` in its plug of that name,
    // wired to the cloth's `constraint` array from its plug `link`.
    MObject addConstraint(const char* type, const MObject& cloth, const std::vector<int>& indices,
                          const char* positionsPlug, const std::vector<MVector>& positions,
                          const char* link = "constraint") {
        const MObject node = create(type);
        setInts(plug(node, "vertexIndices"), indices);
        EXPECT_TRUE(plug(node, positionsPlug).setValue(vectorArray(positions)));
        wireToCloth(node, link, cloth, "constraint");
        return node;
    }
    MObject addPointConstraint(const MObject& cloth, const std::vector<int>& indices,
                               const std::vector<MVector>& positions) {
        return addConstraint("wfPointConstraintShape", cloth, indices, "initPositions", positions);
    }
    static void wireToCloth(const MObject& node, const char* link, const MObject& cloth, const char* array) {
        EXPECT_TRUE(run(std::string("connectAttr -na ") + MFnDependencyNode(node).name().asChar() + "." +
                        link + " " + MFnDependencyNode(cloth).name().asChar() + "." + array));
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

// The records carry what the point constraints compute: their held positions moved by their matrices.
TEST_F(ConstraintGatheringTest, RecordsFollowTheElementsInMergedNumbers) {
    const MObject first = addGridCloth(10, 10, 1.0, 0, "first");
    const MObject second = addGridCloth(10, 5, 1.0, 1, "second");
    const MObject moved = addPointConstraint(second, {0, 4}, {{1, 2, 3}, {4, 5, 6}});
    ASSERT_TRUE(plug(moved, "inputMatrix").setValue(MFnMatrixData().create(translation(0, 0, 10))));
    addPointConstraint(second, {2, 120, 3}, {{7, 7, 7}, {8, 8, 8}, {9, 9, 9}});
    addPointConstraint(first, {99}, {{0, 1, 0}});
    const std::vector<ConstraintInput>& records = gatheredConstraints();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].vertexIndices, std::vector<int>{99});
    EXPECT_EQ(records[1].vertexIndices, (std::vector<int>{100, 104}));
    EXPECT_EQ(records[1].targets, (std::vector<double>{1, 2, 13, 4, 5, 16}));
    // The entry past the cloth goes; the record's other entries stay.
    EXPECT_EQ(records[2].vertexIndices, (std::vector<int>{102, 103}));
    EXPECT_EQ(records[2].targets, (std::vector<double>{7, 7, 7, 9, 9, 9}));
    for (const ConstraintInput& record : records) {
        EXPECT_EQ(record.kind, 0);
    }
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_NE(warnings()[0].find("120"), std::string::npos);
}

// Each constraint node type reaches the solver as its kind, with the filter it computes.
TEST_F(ConstraintGatheringTest, EachConstraintTypeGivesItsKindAndFilter) {
    const MObject cloth = addGridCloth(3, 3, 1.0, 0, "cloth");
    addPointConstraint(cloth, {0}, {{0, 0, 0}});
    addConstraint("wfLineConstraintShape", cloth, {1}, "initPositions", {{1, 0, 0}});
    addConstraint("wfPlaneConstraintShape", cloth, {2}, "initPositions", {{2, 0, 0}});
    const MObject attach = addConstraint("wfAttachConstraintShape", cloth, {3}, "initPositions", {{0, 0, 1}});
    ASSERT_TRUE(plug(attach, "inputMesh").setValue(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 2, 0}}, {{0, 1, 2}})));
    ASSERT_TRUE(plug(attach, "update").setValue(true));
    const std::vector<ConstraintInput>& records = gatheredConstraints();
    ASSERT_EQ(records.size(), 4u);
    const struct {
        int kind;
        double diagonal[3];
        std::vector<double> targets;
    } expected[] = {{0, {0, 0, 0}, {0, 0, 0}},
                    {1, {1, 0, 0}, {1, 0, 0}},
                    {2, {1, 1, 0}, {2, 0, 0}},
                    {0, {0, 0, 0}, {0, 0, 1}}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].kind, expected[i].kind) << i;
        EXPECT_EQ(records[i].vertexIndices, std::vector<int>{static_cast<int>(i)}) << i;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(records[i].filter(axis, axis), expected[i].diagonal[axis]) << i << " " << axis;
        }
        EXPECT_EQ(records[i].targets, expected[i].targets) << i;
    }
}

// Targets move with the reference frame; filters turn with it.
TEST_F(ConstraintGatheringTest, TargetsAndFiltersFollowTheReferenceFrame) {
    const MObject cloth = addGridCloth(3, 3, 1.0, 0, "cloth");
    addConstraint("wfLineConstraintShape", cloth, {4}, "initPositions", {{1, 0, 0}});
    EXPECT_EQ(gatheredConstraints()[0].filter(0, 0), 1.0);
    MMatrix quarterTurn = translation(0, 0, 5);
    quarterTurn[0][0] = 0.0;
    quarterTurn[0][1] = 1.0;
    quarterTurn[1][0] = -1.0;
    quarterTurn[1][1] = 0.0;
    const MObject holder = create("testDataHolder");
    ASSERT_TRUE(plug(holder, "placement").setValue(MFnMatrixData().create(quarterTurn)));
    ASSERT_TRUE(wfhost::connectPlugs(plug(holder, "placement"), plug(solverNode, "referenceTransform")));
    const ConstraintInput record = gatheredConstraints()[0];
    EXPECT_EQ(record.targets, (std::vector<double>{0, 1, 5}));
    EXPECT_NEAR(record.filter(0, 0), 0.0, 1e-15);
    EXPECT_NEAR(record.filter(1, 1), 1.0, 1e-15);
}

// A point constraint whose arrays differ refuses to compute, and a node that publishes arrays of different
// lengths (which no constraint node of the plug-in does) is left out all the same.
TEST_F(ConstraintGatheringTest, ConstraintWithMismatchedArraysIsLeftOut) {
    const MObject cloth = addGridCloth(3, 3, 1.0, 0, "cloth");
    addPointConstraint(cloth, {0, 1, 5}, {{0, 0, 0}, {1, 0, 0}});
    addConstraint(kConstraintStandIn, cloth, {0, 1}, "outputPositions", {{0, 0, 0}}, "message");
    addPointConstraint(cloth, {2}, {{0, 0, 0}});
    const std::vector<ConstraintInput>& records = gatheredConstraints();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].vertexIndices, std::vector<int>{2});
}

// The goal nodes' own outputs arrive: the goal mesh moved by its matrix and the maps the node sized to the
// cloth. A goal whose mesh is not the cloth's stays in the list, switched off, whether the goal node
// refused it or took it against another mesh.
TEST_F(ConstraintGatheringTest, GoalsKeepTheirPlacesAndMismatchedMeshesAreSwitchedOff) {
    addGridCloth(2, 2, 1.0, 0, "first");
    const MObject second = addGridCloth(2, 2, 1.0, 1, "second");
    const std::vector<MPoint> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::vector<MPoint> pentagon{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.5, 2, 0}, {0, 1, 0}};
    const auto mesh = [](const std::vector<MPoint>& points) {
        std::vector<int> corners(points.size());
        std::iota(corners.begin(), corners.end(), 0);
        return makeMesh(points, {corners});
    };
    const struct {
        const std::vector<MPoint>* goal;
        const std::vector<MPoint>* clothMesh;
    } goals[] = {{&square, &square}, {&pentagon, &pentagon}, {&pentagon, &square}};
    for (const auto& g : goals) {
        const MObject goal = create("wfGoalConstraintShape");
        ASSERT_TRUE(plug(goal, "inputGoalMesh").setValue(mesh(*g.goal)));
        ASSERT_TRUE(plug(goal, "clothMesh").setValue(mesh(*g.clothMesh)));
        ASSERT_TRUE(plug(goal, "inputMatrix").setValue(MFnMatrixData().create(translation(0, 0, 2))));
        wireToCloth(goal, "goal", second, "goal");
    }
    build([](SolverProbe& probe, MDataBlock& block) { probe.gatherGoals(block.context()); });
    const std::vector<GoalInput>& records = core().goals.current;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[0].active);
    EXPECT_EQ(records[0].firstVertex, 4);
    EXPECT_EQ(records[0].goalPositions, (std::vector<double>{0, 0, 2, 1, 0, 2, 1, 1, 2, 0, 1, 2}));
    EXPECT_EQ(records[0].strengthMap, std::vector<double>(4, 1.0));
    EXPECT_FALSE(records[1].active);
    EXPECT_EQ(records[1].goalPositions.size(), 15u);
    EXPECT_FALSE(records[2].active);
    EXPECT_TRUE(records[2].goalPositions.empty());
    EXPECT_EQ(errors(), std::vector<std::string>{"Goal mesh doesn't match the cloth mesh"});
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
