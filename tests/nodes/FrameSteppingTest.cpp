/*
 * Steps a one-sheet solver scene from frame to frame and checks what comes out of it: the states
 * handed to the cloth, the messages, the user script, the drawing and a bake. A frame counts as
 * simulated only if its file is absent from the cache, so the tests delete that file before they
 * step onto frame 1 again. Three traces tell a simulated frame from a stored or interrupted one:
 * the statistics line, the marker node made by the script and the solver's frame records. Reading
 * the marker also deletes it, so the order of those reads matters.
 */
#include "SolverRoad.h"

#include "solver/ClothSolver.h"

#include <wfhost/DrawCapture.h>

#include <gmock/gmock.h>

#include <GL/gl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

using Kind = wfhost::Message::Kind;
using Primitive = wfhost::DrawnPrimitive::Kind;

// Adds one sheet as cloth 0 to the solver scene; its 16 vertices give the sizes used below, such
// as 48 doubles for one frame of positions.
class FrameSteppingTest : public SolverRoad {
protected:
    void SetUp() override {
        SolverRoad::SetUp();
        addSheet(0, "sheet");
        // The script marks every frame it runs after.
        ASSERT_TRUE(plug(solverNode, "postSimScript").setValue(MString("createNode transform -n scriptRan")));
    }
    // A test that stops at a failed assertion can leave an interrupt armed or a notice unread.
    // Both are dropped before the base class tears the scene down, so they can't reach the next
    // test.
    void TearDown() override {
        wfhost::requestInterruptAt(0, 0);
        wfhost::takeInterruptNotice();
        SolverRoad::TearDown();
    }
    // Frame 1 simulated afresh: what an earlier run stored for it goes.
    void simulateFrameOne() {
        // Leaving frame 1 first makes the later goTo(1) a real step forward. The log is cleared
        // only after frame 0, so the messages counted afterwards belong to frame 1 alone. Removing
        // a file that doesn't exist is no error, which covers the first run.
        goTo(0);
        std::filesystem::remove(cache / "sheet.0001");
        wfhost::clearMessages();
        goTo(1);
    }
    void sample(int samples, bool simple) {
        ASSERT_TRUE(plug(solverNode, "frameSamples").setValue(samples));
        ASSERT_TRUE(plug(solverNode, "simpleSubsampling").setValue(simple));
    }
    // Counts the messages that contain the part, not its occurrences: a line holding it twice adds
    // one.
    static long count(Kind kind, const std::string& part) {
        const auto lines = messagesOf(kind);
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    // Answers whether the script ran since the last call that returned true, because the marker is
    // deleted once found. Two calls in a row after one simulated frame give true, then false.
    static bool scriptRan() {
        const MObject marker = wfhost::findNode("scriptRan");
        if (marker.isNull()) {
            return false;
        }
        wfhost::deleteNode(marker);
        return true;
    }
};

TEST_F(FrameSteppingTest, EachStrategyHandsOnTheStatesOfItsSteps) {
    struct Case {
        int samples;
        bool simple;
        int states;
    };
    // The state count is the samples plus one: 1 sample gives 2 states and 3 samples give 4, with
    // either subsampling strategy.
    for (const Case& c : {Case{1, true, 2}, Case{3, false, 4}, Case{3, true, 4}}) {
        sample(c.samples, c.simple);
        simulateFrameOne();
        EXPECT_EQ(delivered(0).stateCount, c.states) << c.samples << c.simple;
        // Each state holds 12 values for each of the 16 vertices, so 2 states make 384 values and
        // 4 states make 768.
        EXPECT_EQ(delivered(0).values.size(), static_cast<std::size_t>(c.states) * 12u * 16u);
        EXPECT_EQ(count(Kind::Info, "solver FRAME 1:  #CG:"), 1);
        EXPECT_TRUE(scriptRan()) << "the script runs after a simulated frame";
        EXPECT_EQ(solver().solverApi->getCurrentFrame(), 1);
        EXPECT_EQ(solver().solverApi->getRestShapeFrame(), 1);
        // The file of frame 1 is still in the cache here. The marker was consumed by the check
        // above, so finding one now would mean that the script ran a second time.
        goTo(1);
        EXPECT_FALSE(scriptRan()) << "a stored frame is shown, not simulated";
    }
}

// Whichever poll of whichever step the user interrupts, the frame leaves no cloth with a new state, prints
// no statistics and runs no script; going back one frame and on again simulates it whole.
TEST_F(FrameSteppingTest, AnInterruptedFrameHandsOnNothing) {
    for (const int samples : {1, 3}) {
        sample(samples, false);
        int interrupted = 0;
        // Steps are numbered from 1. For each of them the poll number rises until the request is
        // no longer reached: a step with P polls is interrupted P times, and run P + 1 completes.
        // The limit of 1000 keeps a step whose polls never run out from looping for ever.
        for (int computation = 1; computation <= samples; ++computation) {
            for (int poll = 1; poll < 1000; ++poll) {
                wfhost::requestInterruptAt(computation, poll);
                simulateFrameOne();
                // The request is withdrawn before the checks, so that nothing they evaluate can be
                // interrupted by it.
                wfhost::requestInterruptAt(0, 0);
                if (!wfhost::takeInterruptNotice()) {
                    EXPECT_EQ(delivered(0).vertexCount, 16);
                    // Called only to delete the marker of the completed frame; left in place, it
                    // would make the first interrupted run of the next step look as if its script
                    // had run.
                    scriptRan();
                    break;
                }
                ++interrupted;
                EXPECT_EQ(delivered(0).vertexCount, 0) << computation << "," << poll;
                EXPECT_EQ(count(Kind::Info, " FRAME "), 0);
                // Comparing the whole list demands exactly one warning, so a repeated or
                // additional one fails too.
                EXPECT_EQ(
                    messagesOf(Kind::Warning),
                    std::vector<std::string>{
                        "solver : Calculation is interrupted. Go back one frame to continue simulation."});
                EXPECT_FALSE(scriptRan());
                // A completed frame 1 leaves the current frame at 1. After an interruption both
                // records read -2, which matches neither frame 0 nor frame 1.
                EXPECT_EQ(solver().solverApi->getCurrentFrame(), -2);
                EXPECT_EQ(solver().solverApi->getConstraintFrame(), -2);
            }
        }
        // The total runs over all steps of one sample count: with 3 samples at least 4
        // interruptions are needed. This also keeps the loops from passing without having
        // interrupted anything.
        EXPECT_GT(interrupted, samples) << "every step polls more than once";
    }
}

TEST_F(FrameSteppingTest, DrawingShowsTheIconBesideTheClothsAndKeepsTheStacks) {
    goTo(0);
    goTo(1);
    for (const auto status : {M3dView::kActive, M3dView::kLead, M3dView::kDormant}) {
        M3dView view = M3dView::active3dView();
        const auto capture = wfhost::captureDrawing(
            [&] { solver().draw(view, MDagPath(), M3dView::kWireFrame, status); }, MMatrix(), 200.0);
        EXPECT_EQ(capture.glError, static_cast<unsigned>(GL_NO_ERROR));
        EXPECT_TRUE(capture.attributesBalanced);
        EXPECT_TRUE(capture.beginEndBalanced);
        const auto lines = capture.ofKind(Primitive::Line);
        // Stops the test on a wrong count, because the checks below index the first line.
        ASSERT_EQ(lines.size(), 12u);
        const MBoundingBox bounds = solver().meshRecord.boundingBox();
        const double unit = 0.03333;
        // The icon hangs on the middle of the cloth's face at the largest x. Its first vertex lies
        // 4 units up and 1 unit along z from there, an offset of (0, 0.13332, 0.03333).
        const MPoint anchor(bounds.max().x, bounds.center().y, bounds.center().z);
        EXPECT_LT(lines[0].vertices[0].position.distanceTo(anchor + MVector(0, 4 * unit, unit)), 1e-3);
        // The lead object counts as selected, as the active one does: red 1 and blue 0, against
        // 0.5 for both when dormant.
        const bool selected = status != M3dView::kDormant;
        EXPECT_FLOAT_EQ(lines[0].vertices[0].color.r, selected ? 1.0f : 0.5f);
        EXPECT_FLOAT_EQ(lines[0].vertices[0].color.b, selected ? 0.0f : 0.5f);
        EXPECT_TRUE(capture.ofKind(Primitive::Point).empty()) << "vertex status is off";
        // The node's box has to enclose both the icon, which reaches past the cloth, and the far
        // lower corner of the cloth itself.
        const MBoundingBox box = solver().boundingBox();
        EXPECT_TRUE(box.contains(anchor + MVector(0, 4 * unit, unit)));
        EXPECT_TRUE(box.contains(bounds.min()));
    }
}

// With the vertex status shown, each vertex is one point in the colour of its first status, in the order
// isolated (no element), collider contact, self-proximity, self-intersection; a vertex of none is not drawn.
TEST_F(FrameSteppingTest, VertexStatusColoursFollowTheFirstStatusOfEachVertex) {
    struct Row {
        int vertex;
        bool isolated;
        bool colliderContact;
        bool proximity;
        bool intersecting;
        std::optional<MColor> colour;
    };
    const MColor magenta(1, 0, 1), blue(0, 0, 1), green(0, 1, 0), red(1, 0, 0);
    // Vertex 1 has all flags set and shows that isolation wins; vertices 2 and 4 do the same for
    // contact over proximity and for proximity over intersection. Vertices 3 and 5 have one flag
    // each, and vertex 0 has none.
    const std::vector<Row> rows{
        {0, false, false, false, false, std::nullopt},
        {1, true, true, true, true, magenta},
        {2, false, true, true, true, blue},
        {3, false, true, false, false, blue},
        {4, false, false, true, true, green},
        {5, false, false, false, true, red},
    };
    goTo(0);
    goTo(1);
    ASSERT_TRUE(plug(solverNode, "showVertexStatus").setValue(true));
    // The flags stand where the last step's detectors would leave them.
    ClothSolver& flags = const_cast<ClothSolver&>(core());
    for (const Row& row : rows) {
        // Isolation has no flag of its own: it is an empty neighbour list. The other rows keep the
        // lists they got from the sheet.
        if (row.isolated) {
            flags.neighbourLists[row.vertex].neighbours.clear();
        }
        flags.contactState[row.vertex] = row.colliderContact ? 1 : 0;
        flags.detector.vertexRecords[row.vertex].inProximity = row.proximity ? 1 : 0;
        flags.detector.vertexRecords[row.vertex].intersecting = row.intersecting;
    }
    // Vertices 6 to 15 are cleared as well; a contact left by the simulated frame would otherwise
    // draw a point that no row expects.
    for (int v = static_cast<int>(rows.size()); v < flags.vertexCount; ++v) {
        flags.contactState[v] = 0;
        flags.detector.vertexRecords[v].inProximity = 0;
        flags.detector.vertexRecords[v].intersecting = false;
    }
    M3dView view = M3dView::active3dView();
    const auto capture = wfhost::captureDrawing(
        [&] { solver().draw(view, MDagPath(), M3dView::kWireFrame, M3dView::kDormant); }, MMatrix(), 200.0);
    EXPECT_EQ(capture.glError, static_cast<unsigned>(GL_NO_ERROR));
    EXPECT_TRUE(capture.attributesBalanced);
    EXPECT_TRUE(capture.beginEndBalanced);
    const auto points = capture.ofKind(Primitive::Point);
    const double* positions = solver().solverApi->getPositions();
    std::size_t drawn = 0;
    for (const Row& row : rows) {
        const MPoint at(positions[3 * row.vertex], positions[3 * row.vertex + 1],
                        positions[3 * row.vertex + 2]);
        // Points carry no vertex number, so each is found by its place. Positions are packed by
        // threes: vertex 2 reads entries 6, 7 and 8.
        const auto point = std::find_if(points.begin(), points.end(), [&](const wfhost::DrawnPrimitive& p) {
            return p.vertices[0].position.distanceTo(at) < 1e-3;
        });
        // Has to be fatal: with a colour expected but no point found, the code below would
        // dereference the end iterator.
        ASSERT_EQ(point != points.end(), row.colour.has_value()) << "vertex " << row.vertex;
        if (row.colour) {
            ++drawn;
            const MColor& colour = point->vertices[0].color;
            EXPECT_EQ(std::vector<float>({colour.r, colour.g, colour.b}),
                      std::vector<float>({row.colour->r, row.colour->g, row.colour->b}))
                << "vertex " << row.vertex;
        }
    }
    // The search by position can't notice extra points, so the total is compared too: five rows
    // have a colour, hence five points.
    EXPECT_EQ(points.size(), drawn) << "no vertex without a status is drawn";
}

TEST_F(FrameSteppingTest, ABakeOfTheSimulatedClothHoldsItsFrames) {
    const MObject shape = create("mesh", "sheetMesh");
    ASSERT_TRUE(wfhost::connectPlugs(plug(cloths[0], "outputMesh"), plug(shape, "inMesh")));
    const std::string file = cache / "sheet.bake";
    ASSERT_TRUE(run("wfBake -n sheetMesh -s 0 -e 4 -f \"" + file + "\""));
    std::ifstream in(file, std::ios::binary);
    // Five frames, 0 to 4, of 16 vertices with 3 coordinates each, stored as raw doubles one frame
    // after another.
    std::vector<double> baked(5 * 48);
    ASSERT_TRUE(
        in.read(reinterpret_cast<char*>(baked.data()), std::streamsize(baked.size() * sizeof(double))));
    for (int frame = 0; frame <= 4; ++frame) {
        // A single digit after three zeros gives the four-digit frame suffix, which holds for the
        // frames 0 to 4 used here.
        std::ifstream stored(cache / ("sheet.000" + std::to_string(frame)), std::ios::binary);
        std::vector<double> positions(48);
        ASSERT_TRUE(
            stored.read(reinterpret_cast<char*>(positions.data()), std::streamsize(48 * sizeof(double))));
        // Exact equality, with no tolerance: the bake must carry the very doubles of the cache.
        // Frame 2, for example, is entries 96 to 143.
        EXPECT_EQ(std::vector<double>(baked.begin() + 48 * frame, baked.begin() + 48 * (frame + 1)),
                  positions)
            << frame;
    }
    // Entry 193 is the y of vertex 0 in frame 4 and entry 1 the same in frame 0. The comparison
    // rules out five copies of one resting frame.
    EXPECT_LT(baked[4 * 48 + 1], baked[1]) << "the baked sheet falls";
}

} // namespace
