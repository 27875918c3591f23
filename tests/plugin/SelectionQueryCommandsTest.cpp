// The commands that list selected mesh vertices and edges and test meshes for triangles.
#include "tests/plugin/CommandScene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Supplies the scene both tests query; each case then makes its own selection or names a node
// directly.
class SelectionQueryCommandsTest : public CommandScene {
protected:
    // "grid": 3 x 3 quads over 4 x 4 vertices; "tri": one triangle moved to x = 10; "empty": a transform.
    void SetUp() override {
        CommandScene::SetUp();
        std::vector<MPoint> points;
        for (int j = 0; j < 4; ++j) {
            for (int i = 0; i < 4; ++i) {
                // x runs fastest, so vertex j * 4 + i stands at (i, j, 0); vertex 6 is at (2, 1,
                // 0). The quads below rely on this numbering.
                points.emplace_back(i, j, 0);
            }
        }
        meshUnder("grid", makeMesh(points, {{0, 1, 5, 4},
                                            {1, 2, 6, 5},
                                            {2, 3, 7, 6},
                                            {4, 5, 9, 8},
                                            {5, 6, 10, 9},
                                            {6, 7, 11, 10},
                                            {8, 9, 13, 12},
                                            {9, 10, 14, 13},
                                            {10, 11, 15, 14}}));
        meshUnder("tri", makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}), MVector(10, 0, 0));
        create("transform", "empty");
    }

    // A plain select replaces the previous selection, so no case inherits items from the one
    // before.
    static void select(const std::string& items) {
        ASSERT_TRUE(MGlobal::executeCommand(("select " + items).c_str()));
    }
};

TEST_F(SelectionQueryCommandsTest, IndicesOfTheFirstMeshOrOfEveryMesh) {
    struct Case {
        const char* selection;
        const char* command;
        const char* result;
    };
    // Results start with a count, followed by the items. Indices come out ascending whatever the
    // selection order, and -s appends the next mesh's vertices without a separator: "3 1 0 1" is
    // grid's 1, then tri's 0 and 1. With -e, tri's edge is left out even under -s. For positions
    // the count is of points, in world space: edges 0 and 2 of tri give 4 points, two per edge,
    // with the shared corner (10, 0, 0) listed twice. A mesh selected whole contributes nothing.
    const Case cases[] = {
        {"gridShape.vtx[4] gridShape.vtx[7] gridShape.vtx[9]", "wfExpandVerIdx", "3 4 7 9"},
        {"gridShape.vtx[9] gridShape.vtx[4] gridShape.vtx[7]", "wfExpandVerIdx -v", "3 4 7 9"},
        {"gridShape.vtx[1] triShape.vtx[0:1]", "wfExpandVerIdx -v", "1 1"},
        {"gridShape.vtx[1] triShape.vtx[0:1]", "wfExpandVerIdx -s", "3 1 0 1"},
        {"gridShape.e[2] gridShape.e[5] triShape.e[0]", "wfExpandVerIdx -s -e", "2 2 5"},
        {"gridShape.e[2] gridShape.e[5]", "wfExpandVerIdx -e -v -e ignored", "2 2 5"},
        {"grid triShape", "wfExpandVerIdx -s", "0"},
        {"grid triShape.vtx[2]", "wfExpandVerIdx", "1 2"},
        {"empty", "wfExpandVerIdx", "0"},
        {"triShape.vtx[1]", "wfExpandVerPos", "1 11 0 0"},
        {"triShape.e[0] triShape.e[2]", "wfExpandVerPos -e", "4 10 0 0 11 0 0 10 1 0 10 0 0"},
        {"triShape.vtx[0:2]", "wfExpandVerPos -s", "3 10 0 0 11 0 0 10 1 0"},
        {"grid", "wfExpandVerPos -e", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.selection) + " | " + c.command);
        select(c.selection);
        const Outcome outcome = run(c.command);
        EXPECT_TRUE(outcome.succeeded);
        EXPECT_EQ(outcome.text(), c.result);
        EXPECT_EQ(outcome.errors, "");
    }
}

// A transform is accepted when it has a mesh below it, as "tri" does, while "empty" is a valid
// path but is refused. The refusals still leave "0" as the result text, so only the success flag
// and the error message tell them apart from a mesh that is not triangular.
TEST_F(SelectionQueryCommandsTest, IsTriangularAnswersForAMeshAndRefusesAnythingElse) {
    struct Case {
        const char* arguments;
        bool succeeded;
        const char* result;
        const char* error;
    };
    const Case cases[] = {
        {"triShape", true, "1", ""},
        {"tri", true, "1", ""},
        {"gridShape", true, "0", ""},
        {"", false, "0", "specify a polygon name"},
        {"{\"triShape\"}", false, "0", "Invalid arg"},
        {"missing", false, "0", "Not a dag path"},
        {"time1", false, "0", "Not a dag path"},
        {"empty", false, "0", "Not a mesh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome outcome = run(std::string("wfIsTriangular ") + c.arguments);
        EXPECT_EQ(outcome.succeeded, c.succeeded);
        EXPECT_EQ(outcome.text(), c.result);
        EXPECT_EQ(outcome.errors, c.error);
    }
}

} // namespace
