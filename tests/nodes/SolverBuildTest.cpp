// The solver node builds one solver over the merged mesh of its active cloths, rebuilds when its cloths
// change, and loads each cloth's plasticity file into the cloth's own range.
#include "SolverScene.h"
#include "TempFolder.h"

#include "solver/ClothSolver.h"

#include <wfhost/HostControl.h>

#include <fstream>

namespace {

using SolverBuildTest = SolverScene;

// The cloths have 100, 9 and 50 vertices, and the 9 of the inactive one must leave no gap: the
// entry for "last" starts at vertex 100 although the cloth sits in slot 2. Entries are therefore
// not indexed by slot.
TEST_F(SolverBuildTest, EntriesFollowTheActiveCloths) {
    addGridCloth(10, 10, 1.0, 0, "first");
    const MObject middle = addGridCloth(3, 3, 1.0, 1, "middle");
    addGridCloth(10, 5, 1.0, 2, "last");
    ASSERT_TRUE(plug(middle, "active").setValue(false));
    ASSERT_EQ(build(), SolverBuild::kBuilt);
    const std::vector<SolverClothEntry>& entries = solver().clothEntries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].vertexOffset, 0);
    EXPECT_EQ(entries[0].vertexCount, 100);
    EXPECT_EQ(entries[1].vertexOffset, 100);
    EXPECT_EQ(entries[1].vertexCount, 50);
    // The first entry starts at 0, so the second one's offsets equal the first one's counts.
    EXPECT_EQ(entries[1].triangleOffset, entries[0].triangleCount);
    EXPECT_EQ(entries[1].facePairOffset, entries[0].facePairCount);
    EXPECT_EQ(entries[1].clothNode, wfhost::findNode("last"));
    EXPECT_EQ(solver().solverApi->getVertexCount(), 150);
    EXPECT_EQ(solver().meshRecord.points.length(), 150u);
    EXPECT_EQ(solver().initialPoints.length(), 150u);
    ASSERT_EQ(solver().subframeStates.size(), 1u);
    // Twelve elements per vertex, so 1800 for the merged mesh.
    EXPECT_EQ(solver().subframeStates[0].size(), 150u * 12u);
    EXPECT_TRUE(solver().justBuilt);
}

// The first build is followed by exactly one more while nothing changes; a cloth taken away rebuilds.
TEST_F(SolverBuildTest, RebuildsOnceAfterTheFirstBuildThenOnlyOnChange) {
    addGridCloth(4, 4, 1.0, 0, "first");
    const MObject second = addGridCloth(4, 4, 1.0, 1, "second");
    EXPECT_EQ(build(), SolverBuild::kBuilt);
    EXPECT_EQ(build(), SolverBuild::kBuilt);
    EXPECT_EQ(build(), SolverBuild::kNotNeeded);
    EXPECT_EQ(build(), SolverBuild::kNotNeeded);
    // The cloth left over has 4 x 4 = 16 vertices. The build after the change is not followed by
    // an extra one, unlike the first build.
    ASSERT_TRUE(wfhost::deleteNode(second));
    EXPECT_EQ(build(), SolverBuild::kBuilt);
    EXPECT_EQ(solver().solverApi->getVertexCount(), 16);
    EXPECT_EQ(build(), SolverBuild::kNotNeeded);
}

TEST_F(SolverBuildTest, ForceUpdateRebuildsAndSwitchesItselfOff) {
    addGridCloth(4, 4, 1.0, 0, "first");
    build();
    // The second build uses up the rebuild that follows the first one, so the next build can only
    // come from forceUpdate.
    build();
    const wfSolverAPI* before = solver().solverApi.get();
    ASSERT_TRUE(plug(solverNode, "forceUpdate").setValue(true));
    EXPECT_EQ(build(), SolverBuild::kBuilt);
    // The old pointer is only compared, as the solver it pointed to has been replaced.
    EXPECT_NE(solver().solverApi.get(), before);
    EXPECT_FALSE(plug(solverNode, "forceUpdate").asBool());
}

// With no cloth left to build from, the request is dropped: the flag is switched off and the
// earlier solver stays in place.
TEST_F(SolverBuildTest, ForceUpdateWithoutClothsKeepsTheSolver) {
    const MObject cloth = addGridCloth(4, 4, 1.0, 0, "first");
    build();
    build();
    ASSERT_TRUE(wfhost::deleteNode(cloth));
    const wfSolverAPI* before = solver().solverApi.get();
    ASSERT_TRUE(plug(solverNode, "forceUpdate").setValue(true));
    EXPECT_EQ(build(), SolverBuild::kNotNeeded);
    EXPECT_EQ(solver().solverApi.get(), before);
    EXPECT_FALSE(plug(solverNode, "forceUpdate").asBool());
}

// An inactive cloth gives its own result, apart from kFailed and without a message, and activating
// it is enough for the next build to succeed.
TEST_F(SolverBuildTest, NothingToSimulateIsNoError) {
    const MObject cloth = addGridCloth(4, 4, 1.0, 0, "first");
    ASSERT_TRUE(plug(cloth, "active").setValue(false));
    EXPECT_EQ(build(), SolverBuild::kNothingToSimulate);
    EXPECT_FALSE(solver().hasSolver());
    EXPECT_TRUE(errors().empty());
    ASSERT_TRUE(plug(cloth, "active").setValue(true));
    EXPECT_EQ(build(), SolverBuild::kBuilt);
}

// Frame samples and time scale divide one frame of the host's time unit; values below 1 come only through
// connections and count as 1.
TEST_F(SolverBuildTest, TimeStepDividesTheFrame) {
    addGridCloth(3, 3, 1.0, 0, "first");
    // An NTSC frame lasts 1/30 second, so 4 samples at scale 2 give 1/240.
    MTime::setUIUnit(MTime::kNTSCFrame);
    const struct {
        int frameSamples;
        int timeScale;
        double step;
    } cases[] = {{1, 1, 1.0 / 30}, {4, 2, 1.0 / 240}, {0, -3, 1.0 / 30}};
    for (const auto& c : cases) {
        // Written to the node object directly, since setAttr would hold the values at their
        // minimum of 1.
        solver().frameSamples = c.frameSamples;
        solver().timeScale = c.timeScale;
        ASSERT_TRUE(plug(solverNode, "forceUpdate").setValue(true));
        ASSERT_EQ(build(), SolverBuild::kBuilt);
        EXPECT_DOUBLE_EQ(solver().solverApi->getTimeStep(), c.step) << c.frameSamples << " x " << c.timeScale;
    }
}

// Writes the bare doubles, 8 bytes each, which is the layout the plasticity reader expects.
void writeAngles(const std::string& path, const std::vector<double>& angles) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(angles.data()), static_cast<std::streamsize>(angles.size() * 8));
}

// Returns a copy, so the angles can still be compared after a later build has replaced the solver.
std::vector<double> restAngles(wfSolverAPI& api) {
    int count = 0;
    const double* angles = api.getBendRestAngles(count);
    return std::vector<double>(angles, angles + count);
}

// A plasticity file is taken only at exactly one double per bend element, into its cloth's own range.
TEST_F(SolverBuildTest, HysteresisFilesLoadOnlyWhole) {
    TempFolder folder;
    addGridCloth(4, 4, 1.0, 0, "first");
    const MObject second = addGridCloth(4, 4, 1.0, 1, "second");
    ASSERT_EQ(build(), SolverBuild::kBuilt);
    const std::vector<double> asSetUp = restAngles(*solver().solverApi);
    // Copied, because later builds fill the entries anew.
    const SolverClothEntry entry = solver().clothEntries[1];
    // With more than one bend element, the file that is one value short still has content.
    ASSERT_GT(entry.facePairCount, 1);

    const std::string shortFile = folder / "short.hys";
    writeAngles(shortFile, std::vector<double>(static_cast<std::size_t>(entry.facePairCount - 1), 0.5));
    ASSERT_TRUE(plug(second, "hysteresisName").setValue(MString(shortFile.c_str())));
    ASSERT_TRUE(plug(solverNode, "forceUpdate").setValue(true));
    // A refused plasticity file does not fail the build; the error names the cloth and the angles
    // stay as set up.
    ASSERT_EQ(build(), SolverBuild::kBuilt);
    EXPECT_EQ(errors(), std::vector<std::string>{"second: load hysteresis file failed :" + shortFile});
    EXPECT_EQ(restAngles(*solver().solverApi), asSetUp);

    for (const std::string& notAFile : {folder / "missing.hys", folder.path().string()}) {
        // Cleared in each round, so the single error expected below belongs to this file.
        wfhost::clearMessages();
        ASSERT_TRUE(plug(second, "hysteresisName").setValue(MString(notAFile.c_str())));
        ASSERT_TRUE(plug(solverNode, "forceUpdate").setValue(true));
        build();
        EXPECT_EQ(errors().size(), 1u) << notAFile;
    }

    const std::string wholeFile = folder / "whole.hys";
    writeAngles(wholeFile, std::vector<double>(static_cast<std::size_t>(entry.facePairCount), 0.5));
    ASSERT_TRUE(plug(second, "hysteresisName").setValue(MString(wholeFile.c_str())));
    ASSERT_TRUE(plug(solverNode, "forceUpdate").setValue(true));
    wfhost::clearMessages();
    build();
    EXPECT_TRUE(errors().empty());
    std::vector<double> expected = asSetUp;
    // Only the second cloth's range may change; the first cloth's angles before it must stay as
    // they were.
    std::fill_n(expected.begin() + entry.facePairOffset, entry.facePairCount, 0.5);
    EXPECT_EQ(restAngles(*solver().solverApi), expected);
}

// A merged mesh the solver refuses is a failed build: reported, and no solver is kept.
TEST_F(SolverBuildTest, RefusedMeshIsAFailedBuild) {
    // A spacing of 0 puts all nine points in one place, so no triangle has an area.
    addGridCloth(3, 3, 0.0, 0, "collapsed");
    EXPECT_EQ(build(), SolverBuild::kFailed);
    EXPECT_EQ(errors(), std::vector<std::string>{"Weftrix : solver creation failed\n"});
    EXPECT_FALSE(solver().hasSolver());
    EXPECT_TRUE(solver().clothEntries.empty());
}

// The interrupt lent to the solver passes on the user's request while a computation runs.
TEST_F(SolverBuildTest, TheLentInterruptPassesOnTheUsersRequest) {
    myInterrup& interrupt = solver().interrupt;
    interrupt.beginComputation();
    EXPECT_FALSE(interrupt.isInterruptRequested());
    wfhost::requestInterrupt();
    EXPECT_TRUE(interrupt.isInterruptRequested());
    interrupt.endComputation();
    // A new computation starts without the request made during the previous one.
    interrupt.beginComputation();
    EXPECT_FALSE(interrupt.isInterruptRequested());
    interrupt.endComputation();
}

} // namespace
