// Moving the current time evaluates what a viewport would redraw: the displayed mesh shapes, in order.
#include "TestScene.h"

#include <maya/MAnimControl.h>
#include <maya/MFileIO.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Three cloths on one driver, their shapes made in the order C, A, B, and three more cloths on it whose
// shapes are not displayed: hidden, below a hidden transform, an intermediate object.
const char* const kClothScene = R"(
createNode mesh -n "restShape";
    setAttr ".io" yes;
    setAttr ".i" -type "mesh" 12 0 0 0 1 0 0 1 1 0 0 1 0 1 4 4 0 1 2 3 0 0 1 0 0 0 0 0;
createNode testDriver -n "driver";
connectAttr "time1.outTime" "driver.time";
createNode testCloth -n "clothA";
createNode testCloth -n "clothB";
createNode testCloth -n "clothC";
createNode testCloth -n "clothHidden";
createNode testCloth -n "clothUnderHidden";
createNode testCloth -n "clothIntermediate";
createNode mesh -n "shapeC";
createNode mesh -n "shapeA";
createNode mesh -n "shapeHidden";
    setAttr ".v" no;
createNode transform -n "hiddenRig";
    setAttr ".v" no;
createNode mesh -n "shapeUnderHidden" -p "hiddenRig";
createNode mesh -n "shapeB";
createNode mesh -n "shapeIntermediate";
    setAttr ".io" yes;
)";

// kCloths and kShapes run in parallel: SetUp wires entry i of one to entry i of the other and to
// driver.state[i], so an entry added, dropped or moved in one must follow in the other. The
// expected evaluation order does not come from here but from the order of the createNode lines in
// the scene script.
const char* const kCloths[] = {"clothA",      "clothB",           "clothC",
                               "clothHidden", "clothUnderHidden", "clothIntermediate"};
const char* const kShapes[] = {"shapeA",      "shapeB",           "shapeC",
                               "shapeHidden", "shapeUnderHidden", "shapeIntermediate"};

// Every test starts from the six wired cloths, moves the time in some way and compares the log,
// read through computed(), with the list from displayedAt().
class DisplayedGeometryTest : public TestScene {
protected:
    void SetUp() override {
        TestScene::SetUp();
        ASSERT_TRUE(run(kClothScene)) << errors();
        for (unsigned i = 0; i < std::size(kCloths); ++i) {
            const std::string cloth = kCloths[i];
            // The chain is rest mesh and driver state into the cloth, then cloth into shape, so
            // reading a shape's mesh pulls its cloth, which pulls the driver. clothA gets state[0]
            // and clothC state[2], yet C is expected to evaluate first.
            ASSERT_TRUE(run("connectAttr restShape.outMesh " + cloth + ".inMesh"));
            ASSERT_TRUE(run("connectAttr driver.state[" + std::to_string(i) + "] " + cloth + ".state"));
            ASSERT_TRUE(run("connectAttr " + cloth + ".outputMesh " + kShapes[i] + ".inMesh"));
        }
        // Messages from building the scene would otherwise show up in the first computed() of a
        // test.
        wfhost::clearMessages();
    }
    // One test switches the refresh off. TearDown runs even after a failed assertion, so the next
    // test starts with it on again.
    void TearDown() override { wfhost::setDisplayRefresh(true); }

    // What the driver and the cloths said they computed since the last call.
    static std::vector<std::string> computed() {
        // Clearing the log at the end makes each call return just what came after the one before.
        // Calling it for its side effect alone, as the scene file test does, throws away what
        // setup steps computed.
        std::vector<std::string> said;
        for (const auto& message : wfhost::messages()) {
            if (message.kind == wfhost::Message::Kind::Info) {
                said.push_back(message.text);
            }
        }
        wfhost::clearMessages();
        return said;
    }
    // The driver appears once although three displayed cloths read it, because the first pull
    // leaves it clean for the others. The cloths follow in shape creation order C, A, B; the three
    // whose shapes are not displayed must be absent.
    static std::vector<std::string> displayedAt(const std::string& frame) {
        return {"driver: frame " + frame, "clothC: frame " + frame, "clothA: frame " + frame,
                "clothB: frame " + frame};
    }
};

TEST_F(DisplayedGeometryTest, EachWayOfMovingTheTimeEvaluatesTheDisplayedShapesInCreationOrder) {
    // Each entry pairs a label for the failure message with a call that takes a plain frame
    // number, so that the loop can treat the API overloads and the script command alike.
    const std::pair<const char*, std::function<void(double)>> ways[] = {
        {"MAnimControl::setCurrentTime",
         [](double frame) { MAnimControl::setCurrentTime(MTime(frame, MTime::uiUnit())); }},
        {"MGlobal::viewFrame(MTime)",
         [](double frame) { MGlobal::viewFrame(MTime(frame, MTime::uiUnit())); }},
        {"MGlobal::viewFrame(double)", [](double frame) { MGlobal::viewFrame(frame); }},
        {"currentTime", [](double frame) { EXPECT_TRUE(run("currentTime " + std::to_string(frame))); }},
    };
    // The four ways move to frames 2, 3, 4 and 5. A new frame each time means the expected
    // messages also tell which move caused them.
    double frame = 2.0;
    for (const auto& [way, moveTo] : ways) {
        moveTo(frame);
        // std::to_string(2.0) would give "2.000000", while the messages say "frame 2", hence the
        // cast to int.
        EXPECT_EQ(computed(), displayedAt(std::to_string(static_cast<int>(frame)))) << way;
        frame += 1.0;
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(DisplayedGeometryTest, TheDisplayFollowsTheUnitOfTime) {
    // viewFrame(double) carries no unit, so the number is read in the UI unit. At 25 frames per
    // second, frame 50 is 50 / 25 = 2 seconds, and the driver still reports 50.
    MTime::setUIUnit(MTime::kPALFrame);
    MGlobal::viewFrame(50.0);
    EXPECT_EQ(computed(), displayedAt("50")) << "frame 50 of 25 per second";
    EXPECT_DOUBLE_EQ(MAnimControl::currentTime().as(MTime::kSeconds), 2.0);
}

TEST_F(DisplayedGeometryTest, WithTheDisplayOffOnlyWhatIsPulledComputes) {
    wfhost::setDisplayRefresh(false);
    MAnimControl::setCurrentTime(MTime(7.0, MTime::uiUnit()));
    EXPECT_EQ(computed(), std::vector<std::string>{});
    // Reading this one mesh pulls clothA and the driver at the new time. clothB and clothC stay
    // uncomputed because nothing asks for them.
    EXPECT_FALSE(plug(wfhost::findNode("shapeA"), "outMesh").asMObject().isNull());
    EXPECT_EQ(computed(), (std::vector<std::string>{"driver: frame 7", "clothA: frame 7"}));
}

TEST_F(DisplayedGeometryTest, OpeningASceneEvaluatesNothingUntilTheTimeMoves) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("weftrix-display-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "cloths.wfa").string();
    // The time is moved before saving so that the file holds frame 4; the messages of this move
    // are dropped by computed() below.
    MAnimControl::setCurrentTime(MTime(4.0, MTime::uiUnit()));
    ASSERT_TRUE(MFileIO::saveAs(MString(file.c_str())));
    computed();

    // The saved time comes before the saved connections: a redraw there would see half a scene.
    ASSERT_TRUE(MFileIO::open(MString(file.c_str()))) << errors();
    EXPECT_EQ(computed(), std::vector<std::string>{});
    // Setting the time to the value it already has still counts as a move and evaluates the
    // displayed shapes, now that the connections are in place.
    MAnimControl::setCurrentTime(MAnimControl::currentTime());
    EXPECT_EQ(computed(), displayedAt("4"));
    std::filesystem::remove_all(folder);
}

} // namespace
