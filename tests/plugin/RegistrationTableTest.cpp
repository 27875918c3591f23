// Every node type in the table stands at its place in the registration order, and its removal rank is its
// place in the shut-down order, which differs for the converter and the seam.
#include "plugin/RegistrationTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Written out here by hand rather than taken from the table under test. Only relative position
// matters to the check: places are counted from 0, so wfConverter is at 2 and wfSeamShape at 6.
const std::vector<std::string> kRegistrationOrder{
    "wfDiscretizer",
    "wfPattern",
    "wfConverter",
    "wfClothShape",
    "wfSolverShape",
    "wfColliderShape",
    "wfSeamShape",
    "wfPointConstraintShape",
    "wfLineConstraintShape",
    "wfPlaneConstraintShape",
    "wfGoalConstraintShape",
    "wfFieldFilterShape",
    "wfAttachConstraintShape",
    "wfButtonConstraintShape",
    "wfSpringShape",
    "wfAttachSpringShape",
    "wfTriangulate",
    "wfCollisionRelation",
    "wfMeshMixer",
    "wfCache",
    "wfProperty",
    "wfTransformKinematics",
    "wfRoundedExtrude",
    "wfPlaneConstraintShapeManip",
    "wfLineConstraintShapeManip",
};

// Holds the same 25 names as kRegistrationOrder, with two of them moved back. wfConverter goes
// from place 2 to 5, after the cloth, solver and collider shapes, and wfSeamShape from 6 to 17,
// after wfCollisionRelation. From wfMeshMixer on, both lists agree again. A new node type needs an
// entry in both.
const std::vector<std::string> kShutDownOrder{
    "wfDiscretizer",
    "wfPattern",
    "wfClothShape",
    "wfSolverShape",
    "wfColliderShape",
    "wfConverter",
    "wfPointConstraintShape",
    "wfLineConstraintShape",
    "wfPlaneConstraintShape",
    "wfGoalConstraintShape",
    "wfFieldFilterShape",
    "wfAttachConstraintShape",
    "wfButtonConstraintShape",
    "wfSpringShape",
    "wfAttachSpringShape",
    "wfTriangulate",
    "wfCollisionRelation",
    "wfSeamShape",
    "wfMeshMixer",
    "wfCache",
    "wfProperty",
    "wfTransformKinematics",
    "wfRoundedExtrude",
    "wfPlaneConstraintShapeManip",
    "wfLineConstraintShapeManip",
};

// Searches from the front and gives the 0-based place of the first match, or -1 when the name is
// absent, which callers must test for before using the result as a place.
int placeIn(const std::vector<std::string>& order, const std::string& name) {
    const auto found = std::ranges::find(order, name);
    return found == order.end() ? -1 : static_cast<int>(found - order.begin());
}

// Walks the table once and demands strictly rising places, so a swapped or repeated row fails. A
// gap would still pass here; the size check in EveryNodeTypeHasItsIdAndKind is what notices a row
// left out.
TEST(RegistrationTableTest, NodeTypesRegisterAndLeaveInTheirOwnOrders) {
    int previousPlace = -1;
    for (const weftrix::NodeTypeRow& row : weftrix::nodeTypeTable()) {
        const int place = placeIn(kRegistrationOrder, row.name);
        ASSERT_GE(place, 0) << row.name << " is not a node type of the plug-in";
        EXPECT_GT(place, previousPlace) << row.name << " registers out of order";
        previousPlace = place;
        // Ranks count from 1 while placeIn counts from 0: wfConverter is found at 5 and must carry
        // rank 6, wfSeamShape at 17 and must carry 18.
        EXPECT_EQ(row.removalRank, placeIn(kShutDownOrder, row.name) + 1) << row.name;
    }
}

// Expected rows carry no names and are matched to the table by index alone, so they must follow
// kRegistrationOrder. Index 8, for example, is wfLineConstraintShape with id 0xF0008.
TEST(RegistrationTableTest, EveryNodeTypeHasItsIdAndKind) {
    struct Expected {
        unsigned id;
        MPxNode::Type kind;
    };
    const std::vector<Expected> expected{
        {0xF0001, MPxNode::kDependNode},     {0xF0015, MPxNode::kLocatorNode},
        {0xF0005, MPxNode::kDependNode},     {0xF0027, MPxNode::kLocatorNode},
        {0xF0026, MPxNode::kLocatorNode},    {0xF0006, MPxNode::kLocatorNode},
        {0xF0016, MPxNode::kLocatorNode},    {0xF0007, MPxNode::kLocatorNode},
        {0xF0008, MPxNode::kLocatorNode},    {0xF0009, MPxNode::kLocatorNode},
        {0xF0010, MPxNode::kLocatorNode},    {0xF0011, MPxNode::kLocatorNode},
        {0xF0012, MPxNode::kLocatorNode},    {0xF0018, MPxNode::kLocatorNode},
        {0xF0013, MPxNode::kLocatorNode},    {0xF0029, MPxNode::kLocatorNode},
        {0xF0014, MPxNode::kDependNode},     {0xF0028, MPxNode::kDependNode},
        {0xF0017, MPxNode::kDependNode},     {0xF0020, MPxNode::kDependNode},
        {0xF0021, MPxNode::kDependNode},     {0xF0022, MPxNode::kDependNode},
        {0xF0023, MPxNode::kDependNode},     {0xF0024, MPxNode::kManipContainer},
        {0xF0025, MPxNode::kManipContainer},
    };
    const std::vector<weftrix::NodeTypeRow>& table = weftrix::nodeTypeTable();
    // Has to stop the test on a mismatch, because the loop indexes both lists with the same k.
    ASSERT_EQ(table.size(), expected.size());
    for (std::size_t k = 0; k < table.size(); ++k) {
        SCOPED_TRACE(table[k].name);
        EXPECT_EQ(table[k].id.id(), expected[k].id);
        EXPECT_EQ(table[k].kind, expected[k].kind);
        // Only the line and plane constraints show a manipulator.
        EXPECT_EQ(table[k].showsManipulator, expected[k].id == 0xF0008 || expected[k].id == 0xF0009);
    }
    // Asserted first, since the two checks below read element 0.
    ASSERT_EQ(weftrix::dataTypeTable().size(), 1u);
    EXPECT_EQ(weftrix::dataTypeTable()[0].id.id(), 0xF1000u);
    EXPECT_EQ(weftrix::dataTypeTable()[0].kind, MPxData::kGeometryData);
}

// Uses the same rising-place check as for the node types, and also requires a creator function in
// each row.
TEST(RegistrationTableTest, CommandsRegisterInTheirOrder) {
    const std::vector<std::string> order{
        "wfExpandVerIdx",       "wfExpandVerPos", "wfCommand",
        "wfIsTriangular",       "wfBake",         "wfGetProximateVertexPairs",
        "wfCheckParallelCurves"};
    int previousPlace = -1;
    for (const weftrix::CommandRow& row : weftrix::commandTable()) {
        const int place = placeIn(order, row.name);
        ASSERT_GE(place, 0) << row.name << " is not a command of the plug-in";
        EXPECT_GT(place, previousPlace) << row.name << " registers out of order";
        EXPECT_NE(row.creator, nullptr) << row.name;
        previousPlace = place;
    }
}

} // namespace
