/*
 * Runs the weftrix program on small scenes and checks its exit status, its printed text and the
 * files it writes. A test writes a scene constant into a temporary folder of its own, builds the
 * argument string, and compares the returned ProgramRun with what the scene must give. The
 * expected status is 0 for success, 1 when a scene, plug-in or plug fails, and 2 for a wrong
 * command line. Where the whole output is compared, the order of the lines is checked too, and
 * with it the order of evaluation.
 */
#include "../support/ProgramRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using ::testing::HasSubstr;

using Outcome = ProgramRun;

// The arguments are joined to the program path as one string without quoting, so the paths passed
// in must hold no spaces.
Outcome runWeftrix(const std::string& arguments) {
    return runProgram(std::string(WEFTRIX_PATH) + " " + arguments);
}

class SceneRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together keep the folders apart when several tests
        // run at the same time in different processes.
        folder_ = std::filesystem::temp_directory_path() /
                  ("weftrix-app-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string writeScene(const char* name, const char* text) const {
        const auto path = folder_ / name;
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before its path is returned, so the program started next reads the whole
        // scene.
        std::ofstream(path) << text;
        return path.string();
    }

    std::filesystem::path folder_;
};

// scale.output = 2 * input + time; sum.sum adds it to 10.
const char* const kScene = R"(requires "host_test_plugin" "1.0";
createNode testScale -n "scale";
	setAttr ".in" 2;
createNode testSum -n "sum";
	setAttr ".v[1]" 10;
connectAttr "time1.outTime" "scale.time";
connectAttr "scale.output" "sum.values[0]";
)";

// At frame 1 scale.output is 2 * 2 + 1 = 5 and sum.sum is 10 + 5 = 15; each later frame adds 1 to
// both. Within a frame the plugs are printed in the order of their --pull options.
TEST_F(SceneRunnerTest, StepsTheSceneOverTheFramesAndPrintsThePulledPlugs) {
    const std::string scene = writeScene("sum.wfa", kScene);
    const Outcome outcome = runWeftrix("--plugin-path " + std::string(TEST_PLUGIN_FOLDER) +
                                       " --start 1 --end 3 --pull scale.output --pull sum.sum " + scene);
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(outcome.output, "frame 1: scale.output = 5\nframe 1: sum.sum = 15\n"
                              "frame 2: scale.output = 6\nframe 2: sum.sum = 16\n"
                              "frame 3: scale.output = 7\nframe 3: sum.sum = 17\n");
}

// The added command sets the scene's time to 5, which gives 2 * 2 + 5 = 9. The plug is asked for
// as scale.out this time, and the output repeats the name as it was typed.
TEST_F(SceneRunnerTest, WithoutAFrameRangeTheSceneIsPulledAtItsOwnTime) {
    const std::string scene = writeScene("at5.wfa", (std::string(kScene) + "currentTime 5;\n").c_str());
    const Outcome outcome =
        runWeftrix("--plugin-path " + std::string(TEST_PLUGIN_FOLDER) + " --pull scale.out " + scene);
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(outcome.output, "frame 5: scale.out = 9\n");
}

TEST_F(SceneRunnerTest, FailuresArePrintedAsTheHostShowsThem) {
    const std::string plugins = "--plugin-path " + std::string(TEST_PLUGIN_FOLDER) + " ";
    const std::string bad = writeScene("bad.wfa", "requires \"host_test_plugin\";\ncreateNode testScale;\n"
                                                  "setAttr \".nosuch\" 1;\n");
    Outcome outcome = runWeftrix(plugins + bad);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.output, HasSubstr("Error: setAttr: No object matches name: .nosuch\n"));
    EXPECT_THAT(outcome.output, HasSubstr("Error: bad.wfa line 3: setAttr failed\n"));

    // The same scene works in the first test; only the --plugin-path option is left out here.
    outcome = runWeftrix(writeScene("plugin.wfa", kScene));
    EXPECT_EQ(outcome.status, 1) << "the plug-in is not on the search path";
    EXPECT_THAT(outcome.output, HasSubstr("Error: requires: Unable to load plug-in \"host_test_plugin\""));

    outcome = runWeftrix(plugins + "--pull scale.nosuch " + writeScene("good.wfa", kScene));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.output, HasSubstr("Error: getAttr: No object matches name: scale.nosuch"));

    // No scene.wfa is written for this call. The expected usage message and status 2 therefore
    // depend on the options being checked before the scene is opened.
    outcome = runWeftrix("--end 4 scene.wfa");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_THAT(outcome.output, HasSubstr("--end needs a --start at or before it\nusage: weftrix"));
}

} // namespace

// A unit square as one quad, given to a mesh node through its ASCII form.
const char* const kQuadScene = R"(createNode mesh -n "quadShape";
	setAttr ".i" -type "mesh" 12 0 0 0 1 0 0 1 1 0 0 1 0 1 4 4 0 1 2 3 0 0 1 0 0 0 0 0;
)";

TEST_F(SceneRunnerTest, WritesTheMeshPlugsAsObjFilesPerFrame) {
    // The test does not create this subfolder, so the program has to.
    const std::string out = (folder_ / "meshes").string();
    const Outcome outcome = runWeftrix("--start 1 --end 2 --mesh quadShape.outMesh --out " + out + " " +
                                       writeScene("quad.wfa", kQuadScene));
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    for (const char* frame : {"0001", "0002"}) {
        std::ifstream obj(folder_ / "meshes" / (std::string("quadShape.outMesh.") + frame + ".obj"));
        const std::string text((std::istreambuf_iterator<char>(obj)), std::istreambuf_iterator<char>());
        // OBJ counts vertices from 1, so the polygon 0 1 2 3 of the scene is written as 1 2 3 4.
        // Nothing in the scene depends on time, hence the same text for both frames.
        EXPECT_EQ(text, "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n") << "frame " << frame;
    }

    // The visibility plug exists on the mesh node but holds a plain value, so this covers the
    // wrong kind of plug and not a missing one.
    const Outcome notAMesh =
        runWeftrix("--mesh quadShape.visibility --out " + out + " " + writeScene("quad2.wfa", kQuadScene));
    EXPECT_EQ(notAMesh.status, 1);
    EXPECT_THAT(notAMesh.output, HasSubstr("Error: The plug 'quadShape.visibility' holds no mesh."));
}

// Three cloths on one driver, none of them pulled by the command line; their shapes made in the order C, A,
// B. The cloths' shapes are what a viewport shows, so the host evaluates them at every frame.
const char* const kClothScene = R"(requires "host_test_plugin" "1.0";
createNode mesh -n "restShape";
	setAttr ".io" yes;
	setAttr ".i" -type "mesh" 12 0 0 0 1 0 0 1 1 0 0 1 0 1 4 4 0 1 2 3 0 0 1 0 0 0 0 0;
createNode testDriver -n "driver";
createNode testCloth -n "clothA";
createNode testCloth -n "clothB";
createNode testCloth -n "clothC";
createNode mesh -n "shapeC";
createNode mesh -n "shapeA";
createNode mesh -n "shapeB";
connectAttr "time1.outTime" "driver.time";
connectAttr "restShape.outMesh" "clothA.inMesh";
connectAttr "restShape.outMesh" "clothB.inMesh";
connectAttr "restShape.outMesh" "clothC.inMesh";
connectAttr "driver.state[0]" "clothA.state";
connectAttr "driver.state[1]" "clothB.state";
connectAttr "driver.state[2]" "clothC.state";
connectAttr "clothA.outputMesh" "shapeA.inMesh";
connectAttr "clothB.outputMesh" "shapeB.inMesh";
connectAttr "clothC.outputMesh" "shapeC.inMesh";
)";

TEST_F(SceneRunnerTest, EveryClothOnTheDriverWritesEachFrameThatTheDisplayShows) {
    const std::string scene = writeScene("cloths.wfa", kClothScene);
    const std::string plugins = "--plugin-path " + std::string(TEST_PLUGIN_FOLDER) + " ";
    std::string expected;
    for (const char* frame : {"1", "2", "3"}) {
        // The driver comes first because each cloth needs its state, and once per frame although
        // three cloths read it. The cloths follow the order in which their shapes were made, C, A,
        // B, and not their own order A, B, C. Three frames of four nodes make 12 lines.
        for (const char* node : {"driver", "clothC", "clothA", "clothB"}) {
            expected += std::string(node) + ": frame " + frame + "\n";
        }
    }
    Outcome outcome = runWeftrix(plugins + "--start 1 --end 3 " + scene);
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(outcome.output, expected);

    // With the display off and no plug asked for, no cloth is evaluated, and so neither is the
    // driver.
    outcome = runWeftrix(plugins + "--start 1 --end 3 --no-display " + scene);
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(outcome.output, "") << "nothing asked for the cloths";

    // The mesh option pulls shapeB alone, which reaches clothB and through it the driver; clothA
    // must stay silent. A start without an end covers the single frame 2.
    outcome = runWeftrix(plugins + "--no-display --start 2 --mesh shapeB.outMesh --out " +
                         (folder_ / "meshes").string() + " " + scene);
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_THAT(outcome.output, HasSubstr("driver: frame 2\nclothB: frame 2\nframe 2: wrote "));
    EXPECT_THAT(outcome.output, ::testing::Not(HasSubstr("clothA")));
}

namespace {

TEST_F(SceneRunnerTest, TheSampleSheetDrapesOverASphereWithItsSwitchAnywhereOnTheLine) {
    // The two lines differ only in where --sphere stands. It takes no value, so it must not
    // swallow the --frames that follows it in the first one.
    for (const char* arguments :
         {"--sphere --frames 2 --resolution 6", "--frames 2 --sphere --resolution 6"}) {
        const Outcome outcome = runWeftrix(std::string(arguments) + " --out " + folder_.string());
        ASSERT_EQ(outcome.status, 0) << outcome.output;
        EXPECT_THAT(outcome.output, HasSubstr("collision passes"));
        EXPECT_TRUE(std::filesystem::exists(folder_ / "sphere.obj"));
        EXPECT_TRUE(std::filesystem::exists(folder_ / "sheet.0002.obj"));
    }
}

} // namespace
