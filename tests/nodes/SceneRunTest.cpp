// A cloth scene run end to end by `weftrix`, as a user runs it in batch.
#include "SheetSceneRun.h"

#include "geometry/wfMeshData.h"
#include "nodes/solver/SettingsArithmetic.h"
#include "nodes/solver/wfSolver.h"
#include "solver/MeshGeometry.h"
#include "solver/wfSolverAPI.h"

#include <maya/MFnPluginData.h>

#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>
#include <regex>
#include <thread>

#include <sys/wait.h>

namespace {

using ::testing::HasSubstr;

using SceneRunTest = SheetSceneRun;

// The facade's map setters in the order the node hands the maps over, each with the value a fresh cloth
// fills that map with.
struct FreshMap {
    const char* name;
    // A pointer to the member function, so one loop can call the setters by table order.
    bool (wfSolverAPI::*setter)(const std::vector<double>&);
    // The same value goes to all vertices. It is 1 except for wrinkleMap with 0.5 and solutionMap
    // with 0.
    double value;
};
const std::vector<FreshMap> kFreshMaps{
    {"densityMap", &wfSolverAPI::setDensityMap, 1.0},
    {"stretchMap", &wfSolverAPI::setStretchMap, 1.0},
    {"shearMap", &wfSolverAPI::setShearMap, 1.0},
    {"stretchDampMap", &wfSolverAPI::setStretchDampMap, 1.0},
    {"rubberMap", &wfSolverAPI::setRubberMap, 1.0},
    {"bendMap", &wfSolverAPI::setBendMap, 1.0},
    {"bendDampMap", &wfSolverAPI::setBendDampMap, 1.0},
    {"plasticityMap", &wfSolverAPI::setPlasticityMap, 1.0},
    {"wrinkleMap", &wfSolverAPI::setWrinkleMap, 0.5},
    {"selfCollisionMap", &wfSolverAPI::setSelfCollisionMap, 1.0},
    {"solidCollisionMap", &wfSolverAPI::setSolidCollisionMap, 1.0},
    {"solutionMap", &wfSolverAPI::setSolutionMap, 0.0},
    {"airDragMap", &wfSolverAPI::setAirDragMap, 1.0},
    {"fieldMap", &wfSolverAPI::setFieldMap, 1.0},
    {"frictionMap", &wfSolverAPI::setFrictionMap, 1.0},
    {"softConstraintMap", &wfSolverAPI::setSoftConstraintMap, 1.0},
    {"proximityCriterionMap", &wfSolverAPI::setProximityCriterionMap, 1.0},
    {"viscousDampMap", &wfSolverAPI::setViscousDampMap, 1.0},
    {"lengthScaleMap", &wfSolverAPI::setLengthScaleMap, 1.0},
    {"thicknessMap", &wfSolverAPI::setThicknessMap, 1.0},
    {"pressureMap", &wfSolverAPI::setPressureMap, 1.0},
    {"gravityMap", &wfSolverAPI::setGravityMap, 1.0},
    {"compressionMap", &wfSolverAPI::setCompressionMap, 1.0},
};

// A facade set up as the node sets up its solver for the scene's sheet: the merged record, the time step,
// the cloth's maps as a fresh cloth holds them, the node's settings and the cloth's material.
class FacadeSheet {
public:
    // The mesh has to be set up first, because setMaps sizes the maps by the facade's vertex
    // count. The results are compared bit for bit with the node's, so the order of the calls and
    // the second setTimeStep after the parameters belong to what is being reproduced.
    FacadeSheet(const MeshGeometry& merged, const MObject& cloth, const MObject& solverNode) {
        const auto value = [&](const char* name) { return MFnDependencyNode(solverNode).findPlug(name); };
        EXPECT_TRUE(api.setupMesh(merged));
        // The length of one frame in the current time unit, 1/24 second at film rate.
        const double secondsPerFrame = MTime(1.0, MTime::uiUnit()).as(MTime::kSeconds);
        const double step =
            timeStepSeconds(secondsPerFrame, value("frameSamples").asInt(), value("timeScale").asInt());
        api.setTimeStep(step);
        SolverParameters settings;
        settings.selfCollision = value("selfCollision").asBool();
        settings.solidCollision = value("solidCollision").asBool();
        settings.sharpFeature = value("sharpFeature").asBool();
        settings.selfRecovery = value("selfRecovery").asBool();
        settings.selfContinuous = value("selfContinuous").asBool();
        settings.maxCGIteration = value("maxCGIteration").asInt();
        // The node holds the accuracy as an integer, which the same header of settings arithmetic
        // or solver code turns into a tolerance for the solver.
        settings.cgTolerance = cgTolerance(value("cgAccuracy").asInt());
        // Both force settings are multiplied by 100 on their way to the solver, so 2 on the node
        // arrives as 200.
        settings.proximityForce = value("proximityForce").asDouble() * 100.0;
        settings.sharpFeatureForce = value("sharpFeatureForce").asDouble() * 100.0;
        for (unsigned axis = 0; axis < 3; ++axis) {
            settings.gravity[axis] = value("gravity").child(axis).asDouble();
        }
        // A fixed value, which fits only while the node's consistentDamping is off. The comparing
        // test asserts that before it uses this class.
        settings.consistentDampingFactor = 1.0;
        settings.lengthScale = value("lengthScale").asDouble();
        api.setParameters(settings);
        api.setTimeStep(step);
        api.setReferenceAcceleration(0.0, 0.0, 0.0);
        setMaps();
        MaterialInput material;
        readMaterialInput(cloth, material, solverNode, MDGContext::fsNormal);
        EXPECT_TRUE(api.setMaterials({material}));
    }

    wfSolverAPI api;

private:
    void setMaps() {
        // One entry for each vertex of the merged mesh, which is why this cannot run before
        // setupMesh.
        const auto vertexCount = static_cast<std::size_t>(api.getVertexCount());
        for (const FreshMap& map : kFreshMaps) {
            EXPECT_TRUE((api.*map.setter)(std::vector<double>(vertexCount, map.value))) << map.name;
        }
    }
};

// Frames 0 to 24 make 25 OBJ files but only 24 FRAME lines, because frame 0 is the starting pose
// and takes no step.
TEST_F(SceneRunTest, ASheetFallsThroughTwentyFiveFrames) {
    const std::string folder = runs / "whole";
    const ProgramRun result = run(folder, 0, 24, "--pull solver.currentState[0].currentStateNumSubframes");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(filesIn(folder + "/obj", ".obj"), 25);
    for (int frame = 0; frame <= 24; ++frame) {
        ASSERT_TRUE(std::filesystem::exists(stateFile(folder, frame))) << frame;
        // 121 vertices with 12 doubles of 8 bytes each make 11616 bytes.
        EXPECT_EQ(std::filesystem::file_size(stateFile(folder, frame)), 11616u) << frame;
    }
    EXPECT_EQ(occurrences(result.output, "solver FRAME "), 24);
    EXPECT_THAT(result.output, HasSubstr("frame 0: solver.currentState[0].currentStateNumSubframes = 1\n"));
    for (int frame = 1; frame <= 24; ++frame) {
        EXPECT_THAT(result.output, HasSubstr("frame " + std::to_string(frame) +
                                             ": solver.currentState[0].currentStateNumSubframes = 2\n"));
    }
    const std::vector<double> last = fileDoubles(stateFile(folder, 24));
    // Entry 1 of a state is the y coordinate of vertex 0.
    EXPECT_LT(last[1], fileDoubles(stateFile(folder, 12))[1]) << "the sheet falls";
}

// An interrupt at frame 7 must leave frames 0 to 6 whole: seven OBJ files, six FRAME lines and no
// state for frame 7. The program ends with status 3 so that a caller can tell an interrupted run
// from a completed one, and a second run can start at 7.
TEST_F(SceneRunTest, AnInterruptedRunResumesFromItsLastWholeFrame) {
    const std::string interrupted = runs / "interrupted";
    const ProgramRun stopped = run(interrupted, 0, 24, "--interrupt-at 7");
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

    // A run that simply ends at frame 6 and is then continued serves as the reference. The
    // interrupted run must match it exactly, so the abandoned work on frame 7 may leave no trace
    // in what follows.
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
    // Against a run without a break only closeness is required. The tolerance is 1e-6 of the sheet
    // size, 1e-4 in scene units.
    const double sheetSize = 100.0;
    // Only the first 363 doubles are compared, the positions of the 121 vertices.
    for (std::size_t i = 0; i < 3 * 121; ++i) {
        EXPECT_NEAR(resumed[i], straight[i], 1e-6 * sheetSize) << i;
    }
}

// Ctrl-C during a run interrupts the frame under way, whichever it is: nothing is written for it and the
// frames before it are whole.
TEST_F(SceneRunTest, CtrlCInterruptsTheFrameUnderWay) {
    const std::string folder = runs / "keyed";
    const std::string output = folder + "/output.txt";
    // The range up to frame 2000 leaves many frames to go when the signal is sent, so the run
    // should not finish by itself first.
    const pid_t weftrix = startWeftrix(saveRun(folder, 0, 2000), output);
    ASSERT_GT(weftrix, 0);
    int status = 0;
    // Frame 3 stored means the run is stepping frames; the key goes to the next poll of a computation.
    while (!std::filesystem::exists(stateFile(folder, 3)) && ::waitpid(weftrix, &status, WNOHANG) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(::kill(weftrix, SIGINT), 0);
    ASSERT_EQ(::waitpid(weftrix, &status, 0), weftrix);
    const std::string printed = readBytes(output);
    ASSERT_TRUE(WIFEXITED(status)) << printed;
    EXPECT_EQ(WEXITSTATUS(status), 3) << printed;
    // The frame hit by the signal depends on timing, so its number is read from the output and the
    // remaining checks are built on it.
    std::smatch found;
    ASSERT_TRUE(std::regex_search(printed, found, std::regex("interrupted at frame (\\d+)\n"))) << printed;
    const int interrupted = std::stoi(found[1]);
    // Frame 3 was already stored when the signal went out, so the interrupted frame must be a
    // later one.
    EXPECT_GT(interrupted, 3);
    EXPECT_THAT(printed, HasSubstr("solver : Calculation is interrupted. Go back one frame to continue "
                                   "simulation."));
    // Interrupted at frame 5, for example, the run has printed four FRAME lines, for 1 to 4, and
    // has stored the states and OBJ files of 0 to 4.
    EXPECT_EQ(occurrences(printed, "solver FRAME "), interrupted - 1) << "frames 1 to F - 1 simulated";
    for (int frame = 0; frame < interrupted; ++frame) {
        EXPECT_TRUE(std::filesystem::exists(stateFile(folder, frame))) << frame;
        EXPECT_TRUE(std::filesystem::exists(objFile(folder, frame))) << frame;
    }
    EXPECT_FALSE(std::filesystem::exists(stateFile(folder, interrupted)));
    EXPECT_FALSE(std::filesystem::exists(objFile(folder, interrupted)));
}

// The run's frames are the sheet stepped straight through the facade, bit for bit, with the calls the node
// makes: a build at frame 0 that sets the initial pose, the build again at the next evaluation, which takes
// frame 0 back from the cloth's store, and one step a frame.
TEST_F(SceneRunTest, TheRunsFramesAreTheSheetSteppedThroughTheFacade) {
    // The two collision switches must be on and the two overrides off, which the search for
    // "override" in the name decides. With other values the constant maps of FacadeSheet would not
    // be those the node hands over.
    for (const char* name :
         {"selfCollision", "solidCollision", "overrideProximityCriterion", "overrideThickness"}) {
        ASSERT_EQ(plug(cloth, name).asBool(), std::string(name).find("override") == std::string::npos)
            << name << ": the maps go over as the cloth holds them";
    }
    ASSERT_FALSE(plug(solver, "consistentDamping").asBool());
    const std::string folder = runs / "whole";
    ASSERT_EQ(run(folder, 0, 24).status, 0);

    // The mesh record is taken from the converter's output, so the facade starts from the same
    // geometry data as the scene.
    const MObject record = plug(converter, "output").asMObject();
    const auto* data = static_cast<const wfMeshData*>(MFnPluginData(record).data());
    ASSERT_NE(data, nullptr);
    MeshGeometry merged;
    // The sheet is the only cloth, so the merged record has this one part.
    merged.append(*data->geometry, 0);
    // Three coordinates a vertex, 363 for the sheet. This is also the length of the position block
    // at the front of a state.
    const std::size_t positionCount = merged.positions.size();

    // The first facade only produces frame 0. Its whole state, not just the positions, must equal
    // the stored file.
    FacadeSheet first(merged, cloth, solver);
    ASSERT_TRUE(first.api.setInitialPose(merged.positions));
    std::vector<double> frameZero;
    first.api.saveState(frameZero);
    EXPECT_EQ(fileDoubles(stateFile(folder, 0)), frameZero);

    // A second, newly built facade stands for the build at the next evaluation. It takes frame 0
    // from the saved state and never calls setInitialPose, and the steps continue from there.
    FacadeSheet sheet(merged, cloth, solver);
    sheet.api.clearDynamics();
    // A result of 0 would mean that the state was not taken.
    ASSERT_NE(sheet.api.restoreState(frameZero), 0);
    for (int frame = 1; frame <= 24; ++frame) {
        StepStats stats;
        ASSERT_EQ(sheet.api.advance(stats), 1);
        std::vector<double> state;
        sheet.api.saveState(state);
        const std::vector<double> positions(state.begin(),
                                            state.begin() + static_cast<std::ptrdiff_t>(positionCount));
        const std::vector<double> stored = fileDoubles(stateFile(folder, frame));
        // From frame 1 on only the positions are compared; the remaining doubles of the state are
        // left out.
        EXPECT_EQ(
            std::vector<double>(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(positionCount)),
            positions)
            << "state file of frame " << frame;
        // The coordinates read back from the OBJ text must equal the doubles exactly, so writing
        // them with fewer digits would fail here.
        EXPECT_EQ(readObj(objFile(folder, frame)).positions, positions) << "OBJ points of frame " << frame;
    }
}

} // namespace
