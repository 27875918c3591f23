// The cloth's evaluation wired to a stand-in solver node: delivered states, the state files written, kept
// and replayed, and the stored frames offered back through clothState.
#include "ClothScene.h"

#include "nodes/cloth/StateFiles.h"

#include <maya/MFileIO.h>

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace {

using cloth_fixtures::inodeOf;
using cloth_fixtures::stateOf;
using ::testing::HasSubstr;
using ClothEvaluationTest = ClothScene;

// Must match the vertex count of hostSquare(): the cloth refuses a delivery made for another
// count.
constexpr int kHostSquareVertices = 4;

// Gives the raw memory of the doubles, so comparing it with a state file also demands that the
// file holds nothing else, such as a header. The length is passed explicitly because the bytes of
// a double such as 0.0 contain zeros that would end a C string.
std::string bytesOf(const std::vector<double>& values) {
    return {reinterpret_cast<const char*>(values.data()), values.size() * sizeof(double)};
}

TEST_F(ClothEvaluationTest, TwoDeliveredStatesWriteTheFrameAndShowTheEvaluatedTime) {
    makeCloth(cloth_fixtures::hostSquare(), true);
    std::vector<double> values = stateOf(kHostSquareVertices, 0.0);
    const std::vector<double> last = stateOf(kHostSquareVertices, 1000.0);
    values.insert(values.end(), last.begin(), last.end());
    // The lambda holds values by reference, so it may run only while this test's locals are alive.
    StandInSolver::script = [&](double) { return ScriptedDelivery{kHostSquareVertices, 2, values}; };
    setTime(3.0);
    ASSERT_TRUE(evaluate());
    // Two states arrive but the file must equal the second alone; the first is still kept in
    // deliveredStates.
    EXPECT_EQ(readBytes(frameFile(3)), bytesOf(last));
    ASSERT_EQ(cloth().deliveredStates.size(), 2u);
    EXPECT_EQ(cloth().deliveredStates[0], stateOf(kHostSquareVertices, 0.0));
    const MPointArray points = outputPoints();
    ASSERT_EQ(points.length(), 4u);
    // Values count up from the base, three to a position, so vertex 1 of the state based at 1000
    // takes values 3 to 5: 1003, 1004, 1005.
    EXPECT_EQ(points[1], MPoint(1003.0, 1004.0, 1005.0)) << "the last state at a whole frame";
    EXPECT_EQ(warnings(), "");
}

// One delivery that must leave the cloth untouched. Zero counts mean there is nothing to take and
// pass silently, while a delivery that claims data but does not fit must be warned about.
struct BadDelivery {
    const char* what;
    ScriptedDelivery delivery;
    bool warned;
};

// No delivery keeps the frame's stored file as it was, byte for byte, and the points where they were.
TEST_F(ClothEvaluationTest, DeliveriesThatDoNotFitTheClothAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> withNan = stateOf(kHostSquareVertices, 0.0);
    // Index 5 is the z of vertex 1, so a check that looks at the first value alone would miss it.
    withNan[5] = nan;
    std::vector<double> withInfinity = stateOf(kHostSquareVertices, 0.0);
    withInfinity[0] = -std::numeric_limits<double>::infinity();
    // A state has 12 values per vertex, so four vertices need 48 and 47 is one short. The
    // ten-vertex case is consistent in itself and fails only against the cloth. With the negative
    // counts, -4 * -1 * 12 is again 48, so comparing the product with the length would not catch
    // them; the signs have to be checked.
    const BadDelivery cases[] = {
        {"nothing delivered", {0, 0, {}}, false},
        {"no vertices", {0, 1, stateOf(kHostSquareVertices, 0.0)}, false},
        {"one value short", {4, 1, std::vector<double>(47, 1.0)}, true},
        {"another vertex count", {10, 1, stateOf(10, 0.0)}, true},
        {"negative counts", {-4, -1, stateOf(kHostSquareVertices, 0.0)}, true},
        {"a value not a number", {4, 1, withNan}, true},
        {"an infinite value", {4, 1, withInfinity}, true},
    };
    for (const BadDelivery& bad : cases) {
        // Scene and message log are global, so without both resets a warning from one case would
        // be counted in the next.
        wfhost::resetScene();
        wfhost::clearMessages();
        makeCloth(cloth_fixtures::hostSquare(), true);
        // Based at 7, this state would put vertex 2 at (13, 14, 15) if it were shown, well away
        // from the square's own corner (1, 1, 0) expected below.
        const std::vector<double> stored = stateOf(kHostSquareVertices, 7.0);
        writeBytes(frameFile(2), bytesOf(stored));
        StandInSolver::script = [&](double) { return bad.delivery; };
        setTime(3.0);
        // A refused delivery is not a failed evaluation; the cloth goes on with the points it has.
        ASSERT_TRUE(evaluate()) << bad.what;
        EXPECT_EQ(warnings().find("clothShape : The input current state data are invalid") == 0, bad.warned)
            << bad.what << ": " << warnings();
        EXPECT_FALSE(std::filesystem::exists(frameFile(3))) << bad.what;
        EXPECT_EQ(readBytes(frameFile(2)), bytesOf(stored)) << bad.what;
        EXPECT_EQ(outputPoints()[2], MPoint(1, 1, 0)) << bad.what;
    }
}

// A frame's stored file, delivered back by a solver node replaying it, is rewritten only when the rule says.
TEST_F(ClothEvaluationTest, GoingBackReplaysStoredFramesWithoutRewritingThem) {
    makeCloth(cloth_fixtures::hostSquare(), true);
    StandInSolver::script = [&](double frame) { return oneState(kHostSquareVertices, 100.0 * frame); };
    for (const double frame : {1.0, 2.0, 3.0}) {
        setTime(frame);
        ASSERT_TRUE(evaluate());
    }
    // A rewrite with the same state would leave the bytes equal, so the inode is compared instead:
    // it tells a replaced file from one left in place.
    std::vector<ino_t> written;
    for (const int frame : {1, 2, 3}) {
        // 12 doubles of 8 bytes make 96 bytes per vertex, 384 for the square.
        EXPECT_EQ(std::filesystem::file_size(frameFile(frame)), 96u * kHostSquareVertices);
        written.push_back(inodeOf(frameFile(frame)));
    }
    ASSERT_EQ(StandInSolver::previousFrameReads.size(), 3u);
    EXPECT_EQ(StandInSolver::previousFrameReads[1].vertexCount, kHostSquareVertices)
        << "frame 2 is simulated from frame 1's stored state";
    EXPECT_EQ(StandInSolver::previousFrameReads[0].vertexCount, 0) << "frame 0 was never stored";
    setTime(2.0);
    ASSERT_TRUE(evaluate());
    EXPECT_EQ(inodeOf(frameFile(2)), written[1]) << "the replayed frame keeps its file";
    // The script would deliver these same points for frame 2, so they do not prove a replay by
    // themselves; the inode and the unchanged read count do.
    EXPECT_EQ(outputPoints()[0], MPoint(200.0, 201.0, 202.0));
    EXPECT_EQ(StandInSolver::previousFrameReads.size(), 3u) << "a stored frame is shown, not simulated";
}

TEST_F(ClothEvaluationTest, AReopenedSceneKeepsItsStoredFramesAtItsFirstEvaluation) {
    makeCloth(cloth_fixtures::hostSquare(), true);
    StandInSolver::script = [&](double frame) { return oneState(kHostSquareVertices, 100.0 * frame); };
    setTime(1.0);
    ASSERT_TRUE(evaluate());
    setTime(2.0);
    ASSERT_TRUE(evaluate());
    const ino_t written = inodeOf(frameFile(2));
    const std::string scene = folder / "scene.wfa";
    ASSERT_TRUE(MFileIO::saveAs(scene.c_str()));
    ASSERT_TRUE(MFileIO::newFile());
    ASSERT_TRUE(MFileIO::open(scene.c_str()));
    // Opening the scene creates new nodes, so the handle from before newFile() has to be looked up
    // again.
    clothNode = wfhost::findNode("clothShape");
    // The new script would place vertex 0 at (-2, -1, 0) on frame 2, so the old 200, 201, 202
    // below can come only from the stored file.
    StandInSolver::script = [&](double frame) { return oneState(kHostSquareVertices, -1.0 * frame); };
    setTime(2.0);
    ASSERT_TRUE(evaluate());
    EXPECT_EQ(inodeOf(frameFile(2)), written);
    EXPECT_EQ(outputPoints()[0], MPoint(200.0, 201.0, 202.0));
}

TEST_F(ClothEvaluationTest, ForceUpdateWritesTheStartFrameOnly) {
    makeCloth(cloth_fixtures::hostSquare(), true);
    ASSERT_TRUE(plug(clothNode, "startTime").setValue(MTime(10.0, MTime::uiUnit())));
    ASSERT_TRUE(plug(clothNode, "cacheSubframes").setValue(4));
    StandInSolver::script = [&](double) {
        ScriptedDelivery delivery = oneState(kHostSquareVertices, 5.0);
        delivery.stateCount = 2;
        delivery.values.insert(delivery.values.end(), delivery.values.begin(), delivery.values.end());
        return delivery;
    };
    ASSERT_TRUE(plug(clothNode, "forceUpdate").setValue(true));
    setTime(17.0);
    ASSERT_TRUE(evaluate());
    // The time is 17, yet the one file written carries the start frame 10. ElementsAre matches the
    // whole folder, so a file for frame 17 or for a subframe would fail here.
    EXPECT_THAT(folder.names(), ::testing::ElementsAre("shirt.0010"));
    // The evaluation clears the flag itself, so one request forces one update.
    EXPECT_FALSE(plug(clothNode, "forceUpdate").asBool());
}

TEST_F(ClothEvaluationTest, AStateFileThatCannotBeWrittenIsReported) {
    makeCloth(cloth_fixtures::hostSquare(), true);
    // A directory in the file's place makes the write fail whatever rights the user running the
    // tests has.
    std::filesystem::create_directory(frameFile(4));
    StandInSolver::script = [&](double) { return oneState(kHostSquareVertices, 0.0); };
    setTime(4.0);
    ASSERT_TRUE(evaluate());
    EXPECT_THAT(warnings(), HasSubstr("clothShape : cannot write state file " + frameFile(4)));
}

TEST_F(ClothEvaluationTest, GeometryThatCannotBeLoadedFailsTheEvaluation) {
    makeCloth(cloth_fixtures::hostSquare());
    // A good load comes first, so that there is old data to find unchanged after the bad one.
    ASSERT_TRUE(evaluate());
    MeshGeometry broken = cloth_fixtures::hostSquare();
    // Entry 4 is the second corner of the second triangle, and 17 lies past the square's four
    // vertices.
    broken.triangles[4] = 17;
    setRecord(broken);
    EXPECT_FALSE(evaluate());
    EXPECT_THAT(errors(), ::testing::ElementsAre("clothShape: invalid geometry input\n"));
    EXPECT_EQ(cloth().meshRecord.triangles[4], 2) << "nothing of it was loaded";
    setRecord(MeshGeometry());
    EXPECT_FALSE(evaluate());
    // The earlier message is still in the log, so the newest one is compared.
    EXPECT_EQ(errors().back(), "clothShape: null geometry input\n");
    ASSERT_TRUE(run("disconnectAttr source.record clothShape.inputGeometry"));
    wfhost::clearMessages();
    EXPECT_FALSE(evaluate());
    EXPECT_TRUE(errors().empty()) << "an unconnected input fails without a word";
}

} // namespace
