// Every node type in the table stands at its place in the registration order, and its removal rank is its
// place in the shut-down order, which differs for the converter and the seam.
#include "plugin/RegistrationTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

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

int placeIn(const std::vector<std::string>& order, const std::string& name) {
    const auto found = std::ranges::find(order, name);
    return found == order.end() ? -1 : static_cast<int>(found - order.begin());
}

TEST(RegistrationTableTest, NodeTypesRegisterAndLeaveInTheirOwnOrders) {
    int previousPlace = -1;
    for (const weftrix::NodeTypeRow& row : weftrix::nodeTypeTable()) {
        const int place = placeIn(kRegistrationOrder, row.name);
        ASSERT_GE(place, 0) << row.name << " is not a node type of the plug-in";
        EXPECT_GT(place, previousPlace) << row.name << " registers out of order";
        previousPlace = place;
        EXPECT_EQ(row.removalRank, placeIn(kShutDownOrder, row.name) + 1) << row.name;
    }
}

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
