// A partial resimulation holds the vertices outside the user's selection at the states the cloths stored,
// and never a vertex whose cloth stored nothing for the time.
#include "SolverScene.h"
#include "TempFolder.h"

#include "nodes/cloth/FrameFileNames.h"
#include "nodes/solver/StateHold.h"
#include "solver/ClothSolver.h"

#include <maya/MAnimControl.h>

#include <wfhost/HostControl.h>

#include <string>

namespace {

// Fixture with two cloths in one solver. The first is a 3 x 3 grid and takes merged vertices 0 to
// 8. The second is a 2 x 2 grid and takes 9 to 12, so the tests' expected numbers depend on the
// order of the addCachedCloth calls.
class PartialResimulationHoldTest : public SolverScene {
protected:
    void SetUp() override {
        SolverScene::SetUp();
        first = addCachedCloth(3, "first");
        second = addCachedCloth(2, "second");
        build();
        build();
        // The current time moves to kFrame only after the builds, so a gathering in the normal
        // context looks for the states that store() writes by default.
        MAnimControl::setCurrentTime(MTime(kFrame, MTime::uiUnit()));
    }
    // A cloth of n x n vertices whose output drives the mesh "<name>Out" and whose frames are stored under
    // "<name>" in the test's folder.
    MObject addCachedCloth(int n, const std::string& name) {
        // The running index gives the first cloth 0 and the second 1.
        const MObject cloth = addGridCloth(n, n, 1.0, index++, name.c_str());
        const MObject out = create("mesh", (name + "Out").c_str());
        EXPECT_TRUE(wfhost::connectPlugs(plug(cloth, "outputMesh"), plug(out, "inMesh")));
        EXPECT_TRUE(run("connectAttr time1.outTime " + name + ".currentTime"));
        EXPECT_TRUE(plug(cloth, "cacheFolder").setValue(MString(folder.path().c_str())));
        EXPECT_TRUE(plug(cloth, "cacheName").setValue(MString(name.c_str())));
        return cloth;
    }
    // Stores a state of the cloth's n vertices whose positions are base + their place in the state.
    void store(const std::string& name, int vertices, double base, int frame = kFrame) const {
        // A state has 12 doubles a vertex with the positions in front, three to a vertex.
        // Coordinate a of vertex v is therefore stored as base + 3v + a.
        std::vector<double> state(12 * static_cast<std::size_t>(vertices));
        for (std::size_t i = 0; i < state.size(); ++i) {
            state[i] = base + static_cast<double>(i);
        }
        writeBytes(frameFileName(folder / name, frame),
                   {reinterpret_cast<const char*>(state.data()), state.size() * sizeof(double)});
    }
    // Selects, then gathers with the partial flag set straight on the probe. The result refers to
    // the solver core's own list, so a caller that gathers again must copy it first, as the test
    // at another time does.
    const std::vector<ConstraintInput>& gathered(const std::string& selection,
                                                 const MDGContext& context = MDGContext::fsNormal) {
        EXPECT_TRUE(MGlobal::clearSelectionList());
        if (!selection.empty()) {
            EXPECT_TRUE(run("select " + selection));
        }
        evaluate([&](SolverProbe& probe, MDataBlock&) {
            probe.partialResimulation = true;
            probe.gatherConstraints(context);
        });
        return core().constraints.current;
    }

    static constexpr int kFrame = 4;
    TempFolder folder;
    unsigned index = 0;
    MObject first;
    MObject second;
};

TEST_F(PartialResimulationHoldTest, SelectionCountsInMergedNumbers) {
    // Vertex 3 of the second cloth becomes 9 + 3 = 12 in merged numbers. A selection on a mesh
    // that is not a cloth's output mesh, such as firstSource, adds nothing.
    const struct {
        const char* selection;
        std::vector<int> selected;
    } cases[] = {{"", {}},
                 {"firstOut.vtx[2]", {2}},
                 {"secondOut.vtx[0:1]", {9, 10}},
                 {"firstOut.vtx[8] secondOut.vtx[3]", {8, 12}},
                 {"firstSource.vtx[0]", {}}};
    for (const auto& c : cases) {
        ASSERT_TRUE(MGlobal::clearSelectionList());
        if (*c.selection != '\0') {
            ASSERT_TRUE(run(std::string("select ") + c.selection));
        }
        // The array starts with one entry to show that the collected vertices are appended, and
        // that the returned length counts what was there before: selecting vertex 2 gives {-1, 2}
        // and 2.
        MIntArray vertices(1, -1);
        const int length = solver().collectSelectedVertices(vertices);
        std::vector<int> expected{-1};
        expected.insert(expected.end(), c.selected.begin(), c.selected.end());
        EXPECT_EQ(length, static_cast<int>(expected.size())) << c.selection;
        EXPECT_EQ(std::vector<int>(vertices.begin(), vertices.end()), expected) << c.selection;
    }
}

TEST_F(PartialResimulationHoldTest, AnInactiveClothOffersNoSelection) {
    ASSERT_TRUE(run("select firstOut.vtx[1] secondOut.vtx[1]"));
    // With the second cloth off, its selected vertex must not appear, neither as 10 nor as a local
    // 1. Only vertex 1 of the first cloth remains.
    ASSERT_TRUE(plug(second, "active").setValue(false));
    MIntArray vertices;
    EXPECT_EQ(solver().collectSelectedVertices(vertices), 1);
    EXPECT_EQ(vertices[0], 1);
}

TEST_F(PartialResimulationHoldTest, OnlySuppliedVerticesOutsideTheSelectionAreHeld) {
    store("first", 9, 100.0);
    // Of the first cloth's nine vertices two are selected, which leaves 2 to 8, seven vertices
    // with 21 target coordinates. The first target is x of vertex 2, 100 + 3 * 2 = 106. The last
    // is z of vertex 8, 100 + 3 * 8 + 2 = 126.
    const std::vector<ConstraintInput>& records = gathered("firstOut.vtx[0:1] secondOut.vtx[2]");
    ASSERT_EQ(records.size(), 1u);
    // The second cloth stored nothing for the time: none of its vertices is held.
    EXPECT_EQ(records[0].vertexIndices, (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(records[0].soft);
    ASSERT_EQ(records[0].targets.size(), 21u);
    EXPECT_EQ(records[0].targets[0], 106.0);
    EXPECT_EQ(records[0].targets[20], 126.0);
    // Point 10 is vertex 1 of the second cloth. Filling a missing state with zeros would move it
    // to the origin.
    EXPECT_NE(solver().meshRecord.points[10], MPoint(0.0, 0.0, 0.0)) << "an unsupplied point stays";
}

TEST_F(PartialResimulationHoldTest, NothingSelectedHoldsNothing) {
    store("first", 9, 100.0);
    store("second", 4, 500.0);
    // Both cloths have states here, so the empty result comes from the empty selection alone.
    EXPECT_TRUE(gathered("").empty());
    const std::vector<ConstraintInput>& records = gathered("secondOut.vtx[0:3]");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].vertexIndices.size(), 9u) << "every vertex of the first cloth";
}

// A gathering at a time other than the evaluated one, as for a sub-step, holds the states the cloths stored
// for that time, not those of the evaluated frame.
TEST_F(PartialResimulationHoldTest, AHoldAtAnotherTimeTakesTheStatesStoredForThatTime) {
    // Frame 7 has a state of the first cloth only and frame 4 one of the second only, so the held
    // vertices tell which time was read.
    constexpr int kOtherFrame = kFrame + 3;
    store("first", 9, 100.0, kOtherFrame);
    store("second", 4, 500.0);
    const MDGContext otherTime(MTime(kOtherFrame, MTime::uiUnit()));
    // Copied, because the second gathering below works on the same list.
    const std::vector<ConstraintInput> atOtherTime = gathered("firstOut.vtx[0:1]", otherTime);
    ASSERT_EQ(atOtherTime.size(), 1u);
    EXPECT_EQ(atOtherTime[0].vertexIndices, (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    ASSERT_EQ(atOtherTime[0].targets.size(), 21u);
    EXPECT_EQ(atOtherTime[0].targets[0], 106.0);
    const std::vector<ConstraintInput>& atEvaluatedTime = gathered("firstOut.vtx[0:1]");
    ASSERT_EQ(atEvaluatedTime.size(), 1u);
    EXPECT_EQ(atEvaluatedTime[0].vertexIndices, (std::vector<int>{9, 10, 11, 12}));
    ASSERT_EQ(atEvaluatedTime[0].targets.size(), 12u);
    // Merged vertex 9 is the second cloth's vertex 0, so its x is the bare base, 500.
    EXPECT_EQ(atEvaluatedTime[0].targets[0], 500.0);
}

// The result is ascending, without duplicates, and limited to 0 up to the count of 4, whatever the
// order or range of the inputs. An empty selection here holds all supplied vertices in range, so
// this function does not apply the rule that nothing selected holds nothing.
TEST(PartialHoldVerticesTest, SuppliedAndNotSelected) {
    const struct {
        std::vector<int> selected;
        std::vector<int> supplied;
        std::vector<int> held;
    } cases[] = {{{}, {}, {}},
                 {{1}, {}, {}},
                 {{}, {3, 0}, {0, 3}},
                 {{0}, {0, 1, 2, 3}, {1, 2, 3}},
                 {{2, 2, 9}, {1, 2, 2, 3}, {1, 3}},
                 {{-1}, {-1, 4, 0}, {0}}};
    for (const auto& c : cases) {
        EXPECT_EQ(partialHoldVertices(c.selected, c.supplied, 4), c.held);
    }
}

} // namespace
