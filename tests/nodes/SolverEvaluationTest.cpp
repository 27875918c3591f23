/*
 * Puts a solver node through whole evaluations in the test host and checks what comes out: the
 * frame numbers it works out, the states handed to the cloths, the files in the cache folder and
 * the reported lines. Reading an output plug is what pulls an evaluation, so a test changes
 * settings and time first and reads afterwards. Messages pile up in the host from one evaluation
 * to the next, so tests either clear them or count the running total. A small sink node receives
 * the field data so that its parts can be read back through a real connection.
 */
#include "SolverRoad.h"

#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnMesh.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnVectorArrayData.h>
#include <maya/MPxNode.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

namespace {

using ::testing::HasSubstr;
using Kind = wfhost::Message::Kind;

// A host field's side of the field data wire: one compound element per cloth.
class FieldSink : public MPxNode {
public:
    static void* creator() { return new FieldSink; }
    static MStatus initialize() {
        MFnTypedAttribute typed;
        const MObject position = typed.create("inputPosition", "ipos", MFnData::kVectorArray);
        const MObject velocity = typed.create("inputVelocity", "ivel", MFnData::kVectorArray);
        const MObject mass = typed.create("inputMass", "imas", MFnData::kDoubleArray);
        MFnNumericAttribute numeric;
        const MObject step = numeric.create("deltaTime", "dt", MFnNumericData::kDouble, 0.0);
        MFnCompoundAttribute compound;
        const MObject data = compound.create("inputData", "ind");
        // The order of this list fixes the child indices that the field data test reads back: 0 is
        // positions, 1 velocities, 2 masses and 3 the time step.
        for (const MObject& child : {position, velocity, mass, step}) {
            compound.addChild(child);
        }
        // The sink has to be an array like the solver's fieldData, because the test connects
        // element 0 to element 0.
        compound.setArray(true);
        // Adding the compound also adds its children, so they are not added one by one.
        return addAttribute(data);
    }
};

MStatus initializeSink(MObject plugin) {
    return MFnPlugin(plugin, "Tests", "1.0", "Any")
        .registerNode("fieldSink", 0x7F033, FieldSink::creator, FieldSink::initialize);
}

// The id has to be the one the type was registered under.
MStatus uninitializeSink(MObject plugin) {
    return MFnPlugin(plugin).deregisterNode(0x7F033);
}

class SolverEvaluationTest : public SolverRoad {
protected:
    static std::vector<std::string> infos() { return messagesOf(Kind::Info); }
    // Counts the simulated frames through the report lines they leave. The count runs from the
    // last clearing of the messages, so tests compare totals such as 3 after frames 1 to 3.
    static long statisticsLines() {
        const auto lines = infos();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find(" FRAME ") != std::string::npos;
        });
    }
    // The first cloth's lowest point in the solver's combined mesh.
    double lowestPoint() const {
        // The read evaluates the solver when its output is out of date, so calling this can itself
        // cause a step. All points of the combined mesh are searched, so the result belongs to the
        // first cloth only while the scene holds a single one.
        MPointArray points;
        MFnMesh(plug(solverNode, "outputMesh").asMObject()).getPoints(points);
        // Starting from the first point needs a mesh that is not empty.
        double lowest = points[0].y;
        for (const MPoint& point : points) {
            lowest = std::min(lowest, point.y);
        }
        return lowest;
    }
};

TEST_F(SolverEvaluationTest, FramesCountFromTheStartFrame) {
    struct Case {
        double start;
        double current;
        int startFrame;
        int frameIndex;
        double remainder;
        bool outOfRange;
    };
    addSheet(0, "sheet");
    // The index is the distance from the start frame rounded up, and the remainder is what the
    // rounding added: 3.25 - 1 = 2.25 gives index 3 and remainder 0.75. Half a frame before the
    // start, 4.5 - 5 = -0.5 rounds up to index 0 with remainder 0.5, yet it still counts as out of
    // range. Times of 3e9 do not fit a 32-bit int; they give index -1, and a start that large is
    // recorded as 0.
    for (const Case& c :
         {Case{1, 3.25, 1, 3, 0.75, false}, Case{0, -1, 0, -1, 0.0, true}, Case{5, 4.5, 5, 0, 0.5, true},
          Case{5, 5, 5, 0, 0.0, false}, Case{3e9, 5, 0, -1, 0.0, true}, Case{0, 3e9, 0, -1, 0.0, true},
          Case{-3e9, 5, 0, -1, 0.0, true}}) {
        // Without this, the report of an earlier case would count for a later one that is in
        // range.
        wfhost::clearMessages();
        ASSERT_TRUE(plug(solverNode, "startTime").setValue(MTime(c.start, MTime::uiUnit())));
        MAnimControl::setCurrentTime(MTime(c.current, MTime::uiUnit()));
        // The value is dropped; the read is there to make the node evaluate at the new time.
        plug(solverNode, "outputMesh").asMObject();
        EXPECT_EQ(solver().startFrame, c.startFrame) << c.current;
        EXPECT_EQ(solver().frameIndex, c.frameIndex) << c.current;
        EXPECT_DOUBLE_EQ(solver().remainder, c.remainder) << c.current;
        const auto lines = infos();
        const bool reported = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            // A reverse search limited to position 0 is a prefix test, so the frame numbers that
            // follow in the line do not matter.
            return line.rfind("solver: out of range. Start frame is ", 0) == 0;
        });
        EXPECT_EQ(reported, c.outOfRange) << c.current;
        if (c.outOfRange) {
            EXPECT_EQ(delivered(0).vertexCount, 0) << "no cloth gets a state out of range";
        }
    }
}

TEST_F(SolverEvaluationTest, PlaybackSimulatesEachFrameAndReplaysStoredOnes) {
    addSheet(0, "sheet");
    goTo(0);
    Delivery first = delivered(0);
    EXPECT_EQ(first.vertexCount, 16);
    EXPECT_EQ(first.stateCount, 1);
    // One state is 12 doubles for each of the sheet's 16 vertices, 192 in all.
    EXPECT_EQ(first.values.size(), 12u * 16u);
    EXPECT_EQ(lowestPoint(), 0.0);
    for (int frame = 1; frame <= 3; ++frame) {
        goTo(frame);
        const Delivery next = delivered(0);
        // A simulated frame delivers two states, the one it started from and the one it reached,
        // while the start frame and replayed frames deliver one.
        EXPECT_EQ(next.stateCount, 2) << frame;
        ASSERT_EQ(next.values.size(), 2u * 12u * 16u) << frame;
        // The first 48 values are the positions, three for each of the 16 vertices.
        EXPECT_TRUE(std::equal(first.values.begin(), first.values.begin() + 48, next.values.begin()))
            << "a frame starts from the state the previous one ended in";
        // Keeps the second state, values 192 to 383, as the one the next frame has to start from.
        first =
            Delivery{next.vertexCount, 1, std::vector<double>(next.values.begin() + 192, next.values.end())};
    }
    EXPECT_LT(lowestPoint(), 0.0) << "the sheet falls";
    // The start frame is not simulated, so four visited frames leave three lines.
    EXPECT_EQ(statisticsLines(), 3);
    for (const char* file : {"sheet.0000", "sheet.0001", "sheet.0002", "sheet.0003"}) {
        // A file holds one state: 12 doubles of 8 bytes are 96 bytes a vertex, 1,536 in all.
        EXPECT_EQ(std::filesystem::file_size(cache / file), 96u * 16u) << file;
    }

    const double fallen = lowestPoint();
    goTo(2);
    EXPECT_EQ(statisticsLines(), 3) << "a stored frame is shown, not simulated";
    EXPECT_EQ(delivered(0).stateCount, 1);
    // The sheet was still higher at frame 2 than at frame 3, so this shows that the older state
    // really came back.
    EXPECT_GT(lowestPoint(), fallen);
}

TEST_F(SolverEvaluationTest, SkippedFramesSimulateNothingAndSayWhyOnlyDuringPlayback) {
    addSheet(0, "sheet");
    goTo(0);
    for (const bool playing : {false, true}) {
        wfhost::clearMessages();
        wfhost::setPlaying(playing);
        // Both targets lie beyond frame 1, the only one that could follow the stored frame 0. They
        // differ so that the time changes on the second pass too.
        goTo(playing ? 6 : 3);
        wfhost::setPlaying(false);
        EXPECT_EQ(delivered(0).vertexCount, 0);
        const auto lines = infos();
        EXPECT_EQ(std::count(lines.begin(), lines.end(),
                             "solver: Frames are skipped. Set \"playback speed\" to \"Play Every Frame\"."),
                  playing ? 1 : 0);
    }
}

TEST_F(SolverEvaluationTest, ANodeWithoutASolverHandsEveryClothNoState) {
    addSheet(0, "sheet");
    goTo(0);
    goTo(1);
    ASSERT_EQ(delivered(0).vertexCount, 16);
    ASSERT_TRUE(plug(solverNode, "active").setValue(false));
    goTo(2);
    EXPECT_EQ(delivered(0).vertexCount, 0) << "a switched-off node";
    EXPECT_EQ(delivered(0).stateCount, 0);
    EXPECT_TRUE(delivered(0).values.empty());

    // The one line comes from frame 1; the switched-off node added none for frame 2.
    EXPECT_EQ(statisticsLines(), 1);
}

TEST_F(SolverEvaluationTest, AFailedBuildHandsEveryClothNoStateAndAnswersNoFieldData) {
    addSheet(0, "sheet");
    goTo(0);
    goTo(1);
    ASSERT_EQ(delivered(0).vertexCount, 16);
    // The same grid, every vertex on one point: the solver refuses it.
    ASSERT_TRUE(plug(wfhost::findNode("sheetSource"), "inMesh").setValue(gridMesh(4, 4, 0.0)));
    wfhost::clearMessages();
    goTo(2);
    EXPECT_EQ(delivered(0).vertexCount, 0);
    EXPECT_TRUE(delivered(0).values.empty());
    const auto failures = errors();
    EXPECT_NE(std::find(failures.begin(), failures.end(), "solver: solver creation failed"), failures.end());
    EXPECT_FALSE(solver().hasSolver());
    MObject value;
    EXPECT_FALSE(plug(solverNode, "fieldData").elementByLogicalIndex(0).getValue(value)) << "no solver";
}

// In local simulation every evaluation takes one step at the current time; a cloth simulated locally moves,
// any other is held at the state it stored for the time.
TEST_F(SolverEvaluationTest, LocalSimulationStepsEachEvaluationAndHoldsTheOtherCloths) {
    const MObject cloth = addSheet(0, "sheet");
    goTo(0);
    ASSERT_TRUE(plug(solverNode, "localSimulation").setValue(true));
    // The held pass comes first, since it needs a height that no local step has changed yet.
    for (const bool clothLocal : {false, true}) {
        ASSERT_TRUE(plug(cloth, "localSimulation").setValue(clothLocal));
        const double before = lowestPoint();
        for (int evaluation = 0; evaluation < 3; ++evaluation) {
            MPlug mode = plug(solverNode, "panelMeshOutputMode");
            // The time stands still here, so flipping the mode between 0 and 3 is what makes the
            // output out of date and each read a new evaluation.
            ASSERT_TRUE(mode.setValue(mode.asInt() == 0 ? 3 : 0));
            plug(solverNode, "outputMesh").asMObject();
            EXPECT_EQ(delivered(0).stateCount, 1);
        }
        if (clothLocal) {
            EXPECT_LT(lowestPoint(), before) << "the local cloth falls";
        } else {
            EXPECT_EQ(lowestPoint(), before) << "the stored cloth is held";
        }
    }
    EXPECT_EQ(solver().solverApi->getCurrentFrame(), 0) << "the stored frame was taken back once";
}

TEST_F(SolverEvaluationTest, FieldDataIsAnsweredInTheScenesFrameAlsoWhenTheNodeIsOff) {
    // A loaded plug-in stays with the host, so a repeat of this test in the same process must not
    // load it again.
    if (!wfhost::isPluginLoaded("fieldSink")) {
        std::string error;
        ASSERT_TRUE(wfhost::loadLinkedPlugin("fieldSink", initializeSink, uninitializeSink, error)) << error;
    }
    addSheet(0, "sheet");
    const MObject sink = create("fieldSink", "field");
    ASSERT_TRUE(wfhost::connectPlugs(plug(solverNode, "fieldData").elementByLogicalIndex(0),
                                     plug(sink, "inputData").elementByLogicalIndex(0)));
    const MObject frame = create("transform", "frame");
    ASSERT_TRUE(plug(frame, "translateX").setValue(5.0));
    ASSERT_TRUE(wfhost::connectPlugs(plug(frame, "worldMatrix").elementByLogicalIndex(0),
                                     plug(solverNode, "referenceTransform")));
    goTo(0);
    goTo(1);
    // Switched off after frame 1 and before the first read of the sink, so the answer has to come
    // from a solver that is kept while the node is off.
    ASSERT_TRUE(plug(solverNode, "active").setValue(false));
    const MPlug field = plug(sink, "inputData").elementByLogicalIndex(0);
    const MVectorArray positions = MFnVectorArrayData(field.child(0).asMObject()).array();
    const MVectorArray velocities = MFnVectorArrayData(field.child(1).asMObject()).array();
    const MDoubleArray masses = MFnDoubleArrayData(field.child(2).asMObject()).array();
    ASSERT_EQ(positions.length(), 16u);
    ASSERT_EQ(velocities.length(), 16u);
    ASSERT_EQ(masses.length(), 16u);
    const double* solverPositions = solver().solverApi->getPositions();
    const double* solverVelocities = solver().solverApi->getVelocities();
    for (unsigned v = 0; v < 16; ++v) {
        // The frame's translation is taken off on the way out: a solver x of 6 is answered as 1.
        // The frame moves along x alone, so y passes unchanged.
        EXPECT_DOUBLE_EQ(positions[v].x, solverPositions[3 * v] - 5.0) << v;
        EXPECT_DOUBLE_EQ(positions[v].y, solverPositions[3 * v + 1]) << v;
        EXPECT_DOUBLE_EQ(velocities[v].x, solverVelocities[3 * v]) << "a velocity is not moved";
        EXPECT_DOUBLE_EQ(velocities[v].y, solverVelocities[3 * v + 1]);
        EXPECT_GT(masses[v], 0.0);
    }
    EXPECT_DOUBLE_EQ(field.child(3).asDouble(), solver().solverApi->getTimeStep());
}

} // namespace
