// The node types register in one order and leave in another, the discretizer first in both.
#include "plugin/RegistrationTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> namesOf(const std::vector<weftrix::NodeTypeRow>& rows) {
    std::vector<std::string> names;
    for (const weftrix::NodeTypeRow& row : rows)
        names.emplace_back(row.name);
    return names;
}

TEST(RegistrationTableTest, NodeTypesRegisterAndLeaveInTheirOwnOrders) {
    std::vector<weftrix::NodeTypeRow> rows = weftrix::nodeTypeTable();
    EXPECT_EQ(namesOf(rows),
              (std::vector<std::string>{"wfDiscretizer", "wfPattern", "wfConverter", "wfSeamShape",
                                        "wfTriangulate", "wfMeshMixer", "wfRoundedExtrude"}));
    std::ranges::sort(rows, {}, &weftrix::NodeTypeRow::removalRank);
    EXPECT_EQ(namesOf(rows),
              (std::vector<std::string>{"wfDiscretizer", "wfPattern", "wfConverter", "wfTriangulate",
                                        "wfSeamShape", "wfMeshMixer", "wfRoundedExtrude"}));
    EXPECT_EQ(rows.front().removalRank, 1);
}

} // namespace
