// The node command: its argument walk and texts, the thread count and version flags, and the sub-commands
// it hands a solver or a cloth node, driven by script as the host-side scripts drive them.
#include "tests/nodes/TempFolder.h"
#include "tests/plugin/CommandScene.h"
#include "tests/plugin/ParallelTeam.h"

#include <maya/MFnDoubleArrayData.h>

#include <gtest/gtest.h>

#include <omp.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A cloth made from a 3 x 3 grid, wired to a solver as the host-side scripts wire it, its output shown by a
// mesh "out"; a second cloth "loose" wired to no solver; a collider; all under transforms of their names.
class NodeCommandTest : public CommandScene {
protected:
    // The base class sets up first because the wf node types exist only with the plug-in loaded.
    // The nodes are created before anything is connected. Cloth and solver are joined through
    // element 0 of each solver array, while the loose cloth gets the same geometry and no solver
    // connection.
    void SetUp() override {
        CommandScene::SetUp();
        // Six vertices in two quads. The map lengths and the saved file's size checked further
        // down depend on this count.
        meshUnder("source", makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 1}},
                                     {{0, 1, 4, 3}, {1, 2, 5, 4}}));
        // The same six vertices raised by one unit, so the pose fits the cloth; the triangle below
        // has three vertices and does not.
        meshUnder("pose", makeMesh({{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {0, 1, 1}, {1, 1, 1}, {2, 1, 1}},
                                   {{0, 1, 4, 3}, {1, 2, 5, 4}}));
        meshUnder("triangle", makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}));
        script({"createNode wfConverter -n converter",
                "connectAttr sourceShape.worldMesh[0] converter.input",
                "createNode transform -n cloth",
                "createNode wfClothShape -n clothShape -p cloth",
                "createNode transform -n loose",
                "createNode wfClothShape -n looseShape -p loose",
                "createNode transform -n solver",
                "createNode wfSolverShape -n solverShape -p solver",
                "createNode transform -n collider",
                "createNode wfColliderShape -n colliderShape -p collider",
                "createNode transform -n out",
                "createNode mesh -n outShape -p out",
                "connectAttr converter.output clothShape.inputGeometry",
                "connectAttr converter.output looseShape.inputGeometry",
                "connectAttr clothShape.inputGeomChangeNotify solverShape.inputCloth[0]",
                "connectAttr solverShape.currentState[0] clothShape.currentState",
                "connectAttr clothShape.clothState solverShape.clothState[0]",
                "connectAttr clothShape.outputMesh outShape.inMesh",
                "connectAttr time1.outTime clothShape.currentTime",
                "connectAttr time1.outTime solverShape.currentTime",
                "setAttr clothShape.cacheName -type \"string\" sheet",
                "setAttr clothShape.cacheFolder -type \"string\" \"" + folder.path().string() + "\""});
    }
    // The thread count applies to the whole process and outlives the scene. Zero brings back the
    // maximum, which the thread count test reads at its start.
    void TearDown() override { run("wfCommand -t 0"); }

    // ASSERT_TRUE returns from this function only: a failing statement stops the rest of the list,
    // while the calling test goes on.
    static void script(const std::vector<std::string>& statements) {
        for (const std::string& statement : statements) {
            ASSERT_TRUE(MGlobal::executeCommand(statement.c_str())) << statement;
        }
    }
    // Shows frames 0 and 1, so that the solver is built and has simulated a frame.
    static void simulate() { script({"currentTime 0", "currentTime 1"}); }

    // An empty argument leaves out -a altogether, which is how the tests ask for a sub-command
    // without its argument.
    static std::string clothCommand(const std::string& subcommand, const std::string& argument = "") {
        return "wfCommand -n clothShape -c " + subcommand +
               (argument.empty() ? "" : " -a \"" + argument + "\"");
    }
    static std::string solverCommand(const std::string& subcommand, const std::string& argument = "") {
        return "wfCommand -n solverShape -c " + subcommand +
               (argument.empty() ? "" : " -a \"" + argument + "\"");
    }

    // Constructed with the fixture, so its path is ready when SetUp writes it into the cloth's
    // cacheFolder.
    TempFolder folder;
};

// One command and all it should give back. The result is compared with Outcome::text, which is
// empty unless there is exactly one text, and the error with all of the command's own error texts
// joined together.
struct Expected {
    std::string command;
    bool succeeds;
    std::string result;
    std::string error;
};

// The runner is passed in because CommandScene::run is protected, so a free function cannot call
// it by name. All three parts of the outcome must match exactly.
void expectOutcomes(const std::vector<Expected>& cases, const auto& run) {
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.command);
        const auto outcome = run(c.command);
        EXPECT_EQ(outcome.succeeded, c.succeeds);
        EXPECT_EQ(outcome.text(), c.result);
        EXPECT_EQ(outcome.errors, c.error);
    }
}

// The cases follow the command's steps: reading flags, requiring a node and then a sub-command,
// finding the node, and checking its type. Patterns that would match a node are refused like
// unknown names. A transform or a host mesh is not a plug-in node, whereas the collider and
// converter are, but take no sub-commands. Sub-command names are specific to the node type and
// case-sensitive.
TEST_F(NodeCommandTest, TheWalkAndTheLookupShowTheirTextsAndNameOneNodeExactly) {
    expectOutcomes(
        {
            {"wfCommand -ver", true, "41", ""},
            // The version ends the walk: the node named before it is never looked up.
            {"wfCommand -n nothing -c clearVelocity -ver", true, "41", ""},
            {"wfCommand -n", false, "", "-n: must specify a node name"},
            {"wfCommand -n solverShape -c", false, "", "-c: must specify a command"},
            {"wfCommand -n solverShape -c clearVelocity -a", false, "", "-a: must specify an argument"},
            {"wfCommand", false, "", "specify a node"},
            {"wfCommand -c clearVelocity", false, "", "specify a node"},
            {"wfCommand -n solverShape", false, "", "specify a command"},
            {"wfCommand -n solverShape -c \"\"", false, "", "specify a command"},
            {"wfCommand -n nothing -c clearVelocity", false, "", "Non-existing node"},
            {"wfCommand -n \"solver*\" -c clearVelocity", false, "", "Non-existing node"},
            {"wfCommand -n \"solverShap?\" -c clearVelocity", false, "", "Non-existing node"},
            {"wfCommand -n solver -c clearVelocity", false, "", "Not a plug-in node"},
            {"wfCommand -n sourceShape -c clearVelocity", false, "", "Not a plug-in node"},
            {"wfCommand -n colliderShape -c clearVelocity", false, "", "Unknown type node"},
            {"wfCommand -n converter -c initMaps", false, "", "Unknown type node"},
            // A flag given twice keeps the later value; unknown arguments are passed over.
            {"wfCommand -n nothing -n solverShape -x 3 -c clearVelocity", true, "", ""},
            // A name that the node's table lacks does nothing.
            {solverCommand("getResolvedCacheName"), true, "", ""},
            {solverCommand("initMaps"), true, "", ""},
            {clothCommand("clearVelocity"), true, "", ""},
            {clothCommand("UpdateTweaks"), true, "", ""},
        },
        run);
}

TEST_F(NodeCommandTest, ThreadCountIsReadSetHeldAndRestoredToTheMaximumAtLoad) {
    // The count read at load, which every test leaves applied.
    const int maximum = omp_get_max_threads();
    // Larger requests are held to four threads per processor: with 8 processors, 100000 becomes
    // 32. Even one processor gives a ceiling of 4, so the request for 4 is kept on any machine.
    const int ceiling = 4 * omp_get_num_procs();
    // Going from 4 to 0 shows a restore only if the maximum is something other than 4.
    ASSERT_NE(maximum, 4) << "the restore below would prove nothing";
    // kept is the number the command reports and applied the one OpenMP uses. They differ for zero
    // and negative requests, which are kept as 0 and run on the maximum.
    struct Case {
        std::string value;
        int kept;
        int applied;
    };
    // The order matters: 0 and -3 each follow a 4, so the return to the maximum is a real change.
    // The last two values are the limits of a 32-bit integer.
    for (const Case& c : {Case{"4", 4, 4}, Case{"0", 0, maximum}, Case{"4", 4, 4}, Case{"-3", 0, maximum},
                          Case{"1", 1, 1}, Case{"100000", ceiling, ceiling},
                          Case{"2147483647", ceiling, ceiling}, Case{"-2147483648", 0, maximum}}) {
        SCOPED_TRACE(c.value);
        // A later flag or node is never read.
        const auto outcome = run("wfCommand -t " + c.value + " -n nothing -c clearVelocity");
        EXPECT_TRUE(outcome.succeeded) << outcome.errors;
        EXPECT_EQ(outcome.text(), std::to_string(c.kept));
        EXPECT_EQ(run("wfCommand -t").text(), std::to_string(c.kept));
        EXPECT_EQ(omp_get_max_threads(), c.applied);
        // OpenMP may start fewer threads than the maximum, so the team size has only an upper
        // bound.
        EXPECT_LE(parallelTeamSize(), c.applied) << "later parallel loops run on the count applied";
    }
}

TEST_F(NodeCommandTest, AThreadCountThatIsNoIntegerIsRefusedAndChangesNothing) {
    // A known count set first lets every refusal be shown to leave both the reported and the
    // applied number alone.
    ASSERT_EQ(run("wfCommand -t 3").text(), "3");
    // 4.5 is not whole, and 1e10 is whole but too large for an int. The last value shows that
    // whatever follows -t is read as its value, even if it looks like another flag.
    for (const std::string value : {"x", "4.5", "nan", "inf", "-inf", "1e10", "-n"}) {
        SCOPED_TRACE(value);
        const auto outcome = run("wfCommand -t " + value);
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_EQ(outcome.errors, "-t: the number of threads must be an integer");
        EXPECT_EQ(run("wfCommand -t").text(), "3");
        EXPECT_EQ(omp_get_max_threads(), 3);
    }
}

TEST_F(NodeCommandTest, SolverSubcommandsCheckTheirMeshAndClothAndReportARefusal) {
    // No frame has been shown yet, so the solver is not built and the update is refused.
    expectOutcomes({{solverCommand("updateCollisionColorMap"), false, "", "updateCollisionColorMap failed"}},
                   run);
    const std::string tweaks = solverCommand("updateTweaks", "clothShape");
    expectOutcomes({{tweaks, false, "", "Select a mesh object"}}, run);
    // The solver's transform is a selection, but not one with a mesh, so the text stays the same
    // as with nothing selected.
    script({"select solver"});
    expectOutcomes({{tweaks, false, "", "Select a mesh object"}}, run);
    script({"select out"});
    const auto unbuilt = run(tweaks);
    EXPECT_FALSE(unbuilt.succeeded);
    // Only part of the text is looked for, as other errors may be shown along with it.
    EXPECT_NE(unbuilt.errors.find("updateTweaks failed"), std::string::npos) << unbuilt.errors;

    simulate();
    script({"select out"});
    // With a mesh selected and the solver built, only the cloth argument is left to go wrong. It
    // must name the cloth shape itself: the transform above it is found but is not a cloth.
    expectOutcomes(
        {
            {solverCommand("updateTweaks"), false, "", "Specify a cloth object"},
            {solverCommand("updateTweaks", "nothing"), false, "", "Specify a cloth object"},
            {solverCommand("updateTweaks", "cloth*"), false, "", "Specify a cloth object"},
            {solverCommand("updateTweaks", "cloth"), false, "", "The given object is not a cloth"},
            {solverCommand("updateTweaks", "colliderShape"), false, "", "The given object is not a cloth"},
            {solverCommand("updateTweaks", "sourceShape"), false, "", "The given object is not a cloth"},
            {solverCommand("updateTweaks", "clothShape"), true, "", ""},
            {solverCommand("updateCollisionColorMap"), true, "", ""},
            {solverCommand("clearVelocity"), true, "", ""},
        },
        run);
}

TEST_F(NodeCommandTest, UpdatingTheInitialPoseNeedsAMeshASolverAndTheClothsVertexCount) {
    simulate();
    // The triangle mesh has three vertices against the cloth's six, so the solver turns it down.
    // This text ends in "(solver)", unlike the one for a node that has no mesh.
    const auto refused = run(clothCommand("updateInitialPose", "triangle"));
    EXPECT_FALSE(refused.succeeded);
    EXPECT_TRUE(refused.errors.ends_with("Updating initial pose failed (solver)")) << refused.errors;
    expectOutcomes(
        {
            {clothCommand("updateInitialPose"), false, "", "Non-existing node"},
            {clothCommand("updateInitialPose", "po*"), false, "", "Non-existing node"},
            {"wfCommand -n looseShape -c updateInitialPose -a pose", false, "",
             "No solver is connected to this cloth"},
            {clothCommand("updateInitialPose", "solver"), false, "", "Updating initial pose failed"},
            {clothCommand("updateInitialPose", "pose"), true, "", ""},
        },
        run);
}

// The order of the cases matters, since the open commands read the files that the saves before
// them wrote. Opening the maps file as hysteresis fails, so the two kinds are told apart. A failed
// file operation returns 0 along with its error, but a cloth without a solver returns nothing. The
// texts are compared letter for letter, spelling and spacing included.
TEST_F(NodeCommandTest, FileSubcommandsReturnOneOrZeroAndNameTheClothAndFileOnFailure) {
    simulate();
    const std::string maps = folder / "maps";
    const std::string angles = folder / "angles";
    const std::string missing = folder / "missing";
    expectOutcomes(
        {
            {clothCommand("saveAttributeMaps", maps), true, "1", ""},
            {clothCommand("openAttributeMaps", maps), true, "1", ""},
            {clothCommand("saveAttributeMaps"), false, "0", "clothShape : saving attribute maps faield : "},
            {clothCommand("openAttributeMaps", missing), false, "0",
             "clothShape : loading attribute maps faield : " + missing},
            {clothCommand("saveHysteresis", angles), true, "1", ""},
            {clothCommand("openHysteresis", angles), true, "1", ""},
            {clothCommand("openHysteresis", maps), false, "0",
             "clothShape: loading hysteresis file failed :" + maps},
            {clothCommand("saveHysteresis", folder / "no/such/folder"), false, "0",
             "clothShape: saving hysteresis file failed :" + folder / "no/such/folder"},
            {"wfCommand -n looseShape -c saveHysteresis -a " + angles, false, "",
             "No solver is connected to this cloth"},
            {"wfCommand -n looseShape -c openHysteresis -a " + angles, false, "",
             "No solver is connected to this cloth"},
        },
        run);
    // The expected size is 184 * 6 = 1104 bytes, the 6 matching the cloth's vertex count.
    EXPECT_EQ(std::filesystem::file_size(maps), 184u * 6);
}

TEST_F(NodeCommandTest, TheClothAnswersItsResolvedCacheAndRefillsItsMaps) {
    simulate();
    // Name and folder come from the attributes that SetUp set; the folder is given back with a
    // slash at its end.
    EXPECT_EQ(run(clothCommand("getResolvedCacheName")).text(), "sheet");
    EXPECT_EQ(run(clothCommand("getResolvedCacheFolder")).text(), folder.path().string() + "/");

    const MObject cloth = wfhost::findNode("clothShape");
    // Kept before the map is overwritten, as the values that initMaps has to bring back.
    const MObject neutral = plug(cloth, "densityMap").asMObject();
    const std::vector<double> changed(6, 0.25);
    ASSERT_TRUE(
        plug(cloth, "densityMap").setValue(MFnDoubleArrayData().create(MDoubleArray(changed.data(), 6))));
    const auto outcome = run(clothCommand("initMaps"));
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_EQ(outcome.text(), "");
    const MDoubleArray refilled = MFnDoubleArrayData(plug(cloth, "densityMap").asMObject()).array();
    EXPECT_EQ(refilled, MFnDoubleArrayData(neutral).array());
    // Two empty arrays would also be equal, so the length is checked as well.
    EXPECT_EQ(refilled.length(), 6u);
}

} // namespace
