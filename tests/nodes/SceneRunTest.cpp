// A cloth scene run end to end by `weftrix`, as a user runs it in batch.
#include "SolverScene.h"
#include "TempFolder.h"
#include "tests/support/ProgramRun.h"

#include <maya/MFileIO.h>

#include <gmock/gmock.h>

#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

namespace {

using ::testing::HasSubstr;

using RunOutcome = ProgramRun;

RunOutcome runWeftrix(const std::string& arguments) {
    return runProgram(std::string(WEFTRIX_PATH) + " " + arguments);
}

std::vector<double> fileDoubles(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<double> values(std::filesystem::file_size(path) / sizeof(double));
    in.read(reinterpret_cast<char*>(values.data()),
            static_cast<std::streamsize>(values.size() * sizeof(double)));
    return values;
}

// An 11 x 11 grid of 10 cm made a cloth and wired to a solver node as the host-side scripts wire it, its
// states stored under "sheet" in a cache folder of each run's own, saved as a scene file.
class SceneRunTest : public NodeScene {
protected:
    void SetUp() override {
        NodeScene::SetUp();
        const MObject source = create("mesh", "gridSource");
        ASSERT_TRUE(plug(source, "inMesh").setValue(gridMesh(11, 11, 10.0)));
        const MObject converter = create("wfConverter", "converter");
        ASSERT_TRUE(wfhost::connectPlugs(plug(source, "worldMesh").elementByLogicalIndex(0),
                                         plug(converter, "input")));
        cloth = create("wfClothShape", "cloth");
        solver = create("wfSolverShape", "solver");
        const MObject output = create("mesh", "clothMesh");
        const MObject time = wfhost::findNode("time1");
        for (const auto& [from, to] : std::vector<std::pair<MPlug, MPlug>>{
                 {plug(converter, "output"), plug(cloth, "inputGeometry")},
                 {plug(cloth, "inputGeomChangeNotify"), plug(solver, "inputCloth").elementByLogicalIndex(0)},
                 {plug(solver, "currentState").elementByLogicalIndex(0), plug(cloth, "currentState")},
                 {plug(cloth, "clothState"), plug(solver, "clothState").elementByLogicalIndex(0)},
                 {plug(cloth, "outputMesh"), plug(output, "inMesh")},
                 {plug(time, "outTime"), plug(cloth, "currentTime")},
                 {plug(time, "outTime"), plug(solver, "currentTime")}}) {
            ASSERT_TRUE(wfhost::connectPlugs(from, to));
        }
        ASSERT_TRUE(plug(cloth, "cacheName").setValue(MString("sheet")));
        ASSERT_TRUE(plug(cloth, "viscousDamp").setValue(0.5));
        ASSERT_TRUE(plug(solver, "cgAccuracy").setValue(9));
    }

    // Saves the scene with its cache in `folder` and runs weftrix on it from `start` to `end`.
    RunOutcome run(const std::string& folder, int start, int end, const std::string& more = "") {
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(plug(cloth, "cacheFolder").setValue(MString(folder.c_str())));
        const std::string scene = folder + "/sheet.wfa";
        EXPECT_TRUE(MFileIO::saveAs(MString(scene.c_str())));
        return runWeftrix("--plugin-path " +
                          std::filesystem::path(WEFTRIX_PLUGIN_PATH).parent_path().string() + " --start " +
                          std::to_string(start) + " --end " + std::to_string(end) +
                          " --mesh clothMesh.outMesh --out " + folder + "/obj " + more + " " + scene);
    }
    static std::filesystem::path stateFile(const std::string& folder, int frame) {
        char name[32];
        std::snprintf(name, sizeof name, "sheet.%04d", frame);
        return std::filesystem::path(folder) / name;
    }
    static long filesIn(const std::string& folder, const std::string& suffix) {
        long count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            count += name.size() >= suffix.size() &&
                     name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
        }
        return count;
    }

    TempFolder runs;
    MObject cloth;
    MObject solver;
};

TEST_F(SceneRunTest, ASheetFallsThroughTwentyFiveFrames) {
    const std::string folder = runs / "whole";
    const RunOutcome result = run(folder, 0, 24, "--pull solver.currentState[0].currentStateNumSubframes");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(filesIn(folder + "/obj", ".obj"), 25);
    for (int frame = 0; frame <= 24; ++frame) {
        ASSERT_TRUE(std::filesystem::exists(stateFile(folder, frame))) << frame;
        EXPECT_EQ(std::filesystem::file_size(stateFile(folder, frame)), 11616u) << frame;
    }
    EXPECT_EQ(occurrences(result.output, "solver FRAME "), 24);
    EXPECT_THAT(result.output, HasSubstr("frame 0: solver.currentState[0].currentStateNumSubframes = 1\n"));
    for (int frame = 1; frame <= 24; ++frame) {
        EXPECT_THAT(result.output, HasSubstr("frame " + std::to_string(frame) +
                                             ": solver.currentState[0].currentStateNumSubframes = 2\n"));
    }
    const std::vector<double> last = fileDoubles(stateFile(folder, 24));
    EXPECT_LT(last[1], fileDoubles(stateFile(folder, 12))[1]) << "the sheet falls";
}

TEST_F(SceneRunTest, AnInterruptedRunResumesFromItsLastWholeFrame) {
    const std::string interrupted = runs / "interrupted";
    const RunOutcome stopped = run(interrupted, 0, 24, "--interrupt-at 7");
    EXPECT_EQ(stopped.status, 3) << stopped.output;
    EXPECT_THAT(stopped.output,
                HasSubstr("solver : Calculation is interrupted. Go back one frame to continue "
                          "simulation."));
    EXPECT_THAT(stopped.output, HasSubstr("interrupted at frame 7\n"));
    EXPECT_EQ(occurrences(stopped.output, "solver FRAME "), 6);
    EXPECT_EQ(filesIn(interrupted + "/obj", ".obj"), 7);
    EXPECT_TRUE(std::filesystem::exists(stateFile(interrupted, 6)));
    EXPECT_FALSE(std::filesystem::exists(stateFile(interrupted, 7)));
    ASSERT_EQ(run(interrupted, 7, 24).status, 0);

    const std::string ended = runs / "ended";
    ASSERT_EQ(run(ended, 0, 6).status, 0);
    ASSERT_EQ(run(ended, 7, 24).status, 0);
    const std::string whole = runs / "whole";
    ASSERT_EQ(run(whole, 0, 24).status, 0);
    for (int frame = 7; frame <= 24; ++frame) {
        EXPECT_EQ(fileDoubles(stateFile(interrupted, frame)), fileDoubles(stateFile(ended, frame))) << frame;
    }
    const std::vector<double> resumed = fileDoubles(stateFile(interrupted, 24));
    const std::vector<double> straight = fileDoubles(stateFile(whole, 24));
    ASSERT_EQ(resumed.size(), straight.size());
    const double sheetSize = 100.0;
    for (std::size_t i = 0; i < 3 * 121; ++i) {
        EXPECT_NEAR(resumed[i], straight[i], 1e-6 * sheetSize) << i;
    }
}

} // namespace
