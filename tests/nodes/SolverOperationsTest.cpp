// The operations that scripts run on a solver node between evaluations: tweaks into the stored frame, zero
// velocities, painted collision regions, plastic state files and a new initial pose.
#include "FileSizeLimit.h"
#include "GatheringNodeTypes.h"
#include "SolverScene.h"
#include "TempFolder.h"

#include "nodes/cloth/FrameFileNames.h"
#include "nodes/cloth/wfCloth.h"
#include "solver/ClothSolver.h"

#include <maya/MAnimControl.h>
#include <maya/MColorArray.h>
#include <maya/MDagPath.h>

#include <wfhost/HostControl.h>

#include "../host/MeshFixtures.h"

#include <gmock/gmock.h>

#include <cstring>
#include <limits>
#include <numeric>

namespace {

using ::testing::ElementsAre;

// A single quad at height y. It has four vertices, as many as a 2 by 2 grid cloth, so it passes as
// that cloth's mesh wherever only the count is compared.
MObject square(double y) {
    return makeMesh({{0, y, 0}, {1, y, 0}, {1, y, 1}, {0, y, 1}}, {{0, 1, 2, 3}});
}

// The doubles go out as they lie in memory, without a header, which is how the state and
// hysteresis files are compared and made here.
std::string bytesOf(const std::vector<double>& values) {
    return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(double));
}

// A rest shorter than 8 bytes is dropped, so 20 bytes give two doubles. Tests that care about the
// exact size check the count as well.
std::vector<double> doublesOf(const std::string& bytes) {
    std::vector<double> values(bytes.size() / sizeof(double));
    // Copied rather than cast, since a string's bytes need not be aligned for doubles.
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(double));
    return values;
}

class SolverOperationsTest : public SolverScene {
protected:
    // The second build takes up the one that still follows the first. Without it, a later
    // evaluation could build again and undo what a test has put into the solver.
    void settle() {
        build();
        build();
    }
    // Returns a copy, so a snapshot taken before an operation does not change along with the
    // solver.
    std::vector<double> positions() const {
        const double* current = solver().solverApi->getPositions();
        return std::vector<double>(current, current + 3 * solver().solverApi->getVertexCount());
    }
    std::vector<double> velocities() const {
        const double* current = solver().solverApi->getVelocities();
        return std::vector<double>(current, current + 3 * solver().solverApi->getVertexCount());
    }
    // The span looks straight into the solver's own array: writing through it changes the solver,
    // and what a load puts there shows through it. It covers the bend elements of all cloths and
    // must be taken after the build.
    std::span<double> restAngles() const {
        int count = 0;
        double* angles = solver().solverApi->getBendRestAngles(count);
        return {angles, static_cast<std::size_t>(count)};
    }
    // A solver node that was never evaluated.
    SolverProbe& unbuiltSolver() {
        return *static_cast<SolverProbe*>(MFnDependencyNode(create(kSolverType, "idle")).userNode());
    }

    TempFolder folder;
};

TEST_F(SolverOperationsTest, HysteresisFilesHoldEachClothsOwnBendElements) {
    const MObject first = addGridCloth(3, 3, 1.0, 0, "first");
    const MObject second = addGridCloth(3, 2, 1.0, 1, "second");
    settle();
    const SolverClothEntry& entry = *solver().entryOf(second);
    // The offset has to be above 0, or a file written from the start of the array would pass for
    // the second cloth's.
    ASSERT_GT(entry.facePairOffset, 0);
    ASSERT_GT(entry.facePairCount, 0);
    std::span<double> angles = restAngles();
    // Counting up from 0.25 gives every element a different angle, so a slice taken one place off
    // is noticed.
    std::iota(angles.begin(), angles.end(), 0.25);
    const std::vector<double> saved(angles.begin(), angles.end());

    const std::string file = folder / "second.hys";
    ASSERT_TRUE(solver().saveHysteresis(second, file.c_str()));
    const std::vector<double> own(saved.begin() + entry.facePairOffset,
                                  saved.begin() + entry.facePairOffset + entry.facePairCount);
    EXPECT_EQ(doublesOf(readBytes(file)), own);

    // Clears both cloths' angles, so that the load shows exactly which range it writes.
    std::fill(angles.begin(), angles.end(), 0.0);
    ASSERT_TRUE(solver().openHysteresis(second, file.c_str()));
    for (std::size_t k = 0; k < angles.size(); ++k) {
        // The second cloth is the last, so everything from its offset onward is its own and no
        // upper bound is needed.
        const bool secondsOwn = k >= static_cast<std::size_t>(entry.facePairOffset);
        EXPECT_EQ(angles[k], secondsOwn ? saved[k] : 0.0) << k;
    }

    // Refused files and names change no angle.
    std::vector<double> longer = own;
    // One double too many, all else valid, so only the length can be the reason to refuse.
    longer.push_back(1.0);
    writeBytes(folder / "longer.hys", bytesOf(longer));
    // The length fits here and a single value is bad. The angles must stay as they were, so the
    // contents have to be checked before the first one is stored.
    std::vector<double> notANumber = own;
    notANumber[0] = std::numeric_limits<double>::quiet_NaN();
    writeBytes(folder / "nan.hys", bytesOf(notANumber));
    // The 7 differs from both the saved angles and the zeros, so even a partly applied file would
    // be seen.
    std::fill(angles.begin(), angles.end(), 7.0);
    for (const std::string& refused : {folder / "longer.hys", folder / "nan.hys", folder / "missing.hys",
                                       folder.path().string(), std::string()}) {
        EXPECT_FALSE(solver().openHysteresis(second, refused.c_str())) << refused;
    }
    // The file itself is good; the refusal is due to a cloth that is not connected to this solver.
    EXPECT_FALSE(solver().openHysteresis(create("wfClothShape", "stranger"), file.c_str()));
    EXPECT_TRUE(std::all_of(angles.begin(), angles.end(), [](double angle) { return angle == 7.0; }));
    EXPECT_FALSE(solver().saveHysteresis(first, ""));
    EXPECT_FALSE(unbuiltSolver().saveHysteresis(first, file.c_str()));
    EXPECT_FALSE(unbuiltSolver().openHysteresis(first, file.c_str()));
}

// A save that cannot be completed leaves the file it would replace as it was, byte for byte.
TEST_F(SolverOperationsTest, FailedHysteresisSaveKeepsTheOldFile) {
    const MObject cloth = addGridCloth(4, 4, 1.0, 0, "cloth");
    settle();
    const std::string file = folder / "cloth.hys";
    ASSERT_TRUE(solver().saveHysteresis(cloth, file.c_str()));
    const std::string before = readBytes(file);
    // The file has to be larger than the limit below, or the second save would fit and succeed.
    ASSERT_GT(before.size(), 16u);
    std::span<double> angles = restAngles();
    // New angles make the second save differ from the first, so an overwritten file could not pass
    // for the old one.
    std::fill(angles.begin(), angles.end(), 3.0);
    {
        // The limit holds for this block only, so it is gone again before the file is read back.
        const FileSizeLimit fullDisk(16);
        EXPECT_FALSE(solver().saveHysteresis(cloth, file.c_str()));
    }
    EXPECT_EQ(readBytes(file), before);
    EXPECT_THAT(folder.names(), ElementsAre("cloth.hys")) << "no part-written file is left";
}

// A cloth without bend elements writes and accepts only an empty file.
TEST_F(SolverOperationsTest, ClothWithoutBendElementsHasAnEmptyHysteresisFile) {
    // The sheet gives the solver some bend elements, so the triangle's empty file comes from its
    // own count of 0 and not from an empty array.
    addGridCloth(3, 3, 1.0, 0, "sheet");
    const MObject shape = create("mesh", "triangleSource");
    // Bend elements belong to pairs of faces, and a lone triangle has no neighbour to pair with.
    ASSERT_TRUE(plug(shape, "inMesh").setValue(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 1, 2}})));
    const MObject converter = create("wfConverter", "triangleConverter");
    ASSERT_TRUE(
        wfhost::connectPlugs(plug(shape, "worldMesh").elementByLogicalIndex(0), plug(converter, "input")));
    const MObject triangle = connectCloth(converter, 1, "triangle");
    settle();
    ASSERT_NE(solver().entryOf(triangle), nullptr);
    ASSERT_EQ(solver().entryOf(triangle)->facePairCount, 0);
    const std::string file = folder / "triangle.hys";
    ASSERT_TRUE(solver().saveHysteresis(triangle, file.c_str()));
    EXPECT_TRUE(readBytes(file).empty());
    EXPECT_TRUE(solver().openHysteresis(triangle, file.c_str()));
    // One double is already more than the 0 this cloth has.
    writeBytes(file, bytesOf({1.0}));
    EXPECT_FALSE(solver().openHysteresis(triangle, file.c_str()));
}

TEST_F(SolverOperationsTest, InitialPoseReplacesOneClothsRestPositions) {
    const MObject first = addGridCloth(2, 2, 1.0, 0, "first");
    const MObject second = addGridCloth(2, 2, 1.0, 1, "second");
    settle();
    const std::vector<double> before = positions();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Four points for the four vertices, lifted to y = 5; the refused cases below are variations
    // of this pose.
    const std::vector<MPoint> raised{{0, 5, 0}, {1, 5, 0}, {0, 5, 1}, {1, 5, 1}};
    const struct {
        const char* what;
        MObject cloth;
        std::vector<MPoint> points;
        const char* error;
    } refused[] = {
        {"a cloth of no entry", create("wfClothShape", "stranger"), raised,
         "solver: updateInitialPose failed #1.\n"},
        {"one point short",
         second,
         {raised.begin(), raised.end() - 1},
         "solver: updateInitialPose failed #2.\n"},
        {"one point too many",
         second,
         {raised[0], raised[1], raised[2], raised[3], raised[0]},
         "solver: updateInitialPose failed #2.\n"},
        {"not a number",
         second,
         {raised[0], {nan, 0, 0}, raised[2], raised[3]},
         "solver: updateInitialPose failed #3.\n"},
        {"infinite",
         second,
         {raised[0], raised[1], {0, -inf, 0}, raised[3]},
         "solver: updateInitialPose failed #3.\n"},
    };
    // The number in the message tells which check refused: 1 for an unknown cloth, 2 for a point
    // count other than the cloth's, 3 for a coordinate that is not finite. Each case has to leave
    // one error and no change, so the bad point in the middle of a pose must be found before any
    // point is stored.
    for (const auto& c : refused) {
        wfhost::clearMessages();
        const MPointArray points(c.points.data(), static_cast<unsigned>(c.points.size()));
        EXPECT_EQ(solver().updateInitialPose(c.cloth, points), 0) << c.what;
        EXPECT_THAT(errors(), ElementsAre(c.error)) << c.what;
        EXPECT_EQ(positions(), before) << c.what;
        // Four points for each of the two cloths.
        EXPECT_EQ(solver().initialPoints.length(), 8u);
    }

    ASSERT_EQ(solver().updateInitialPose(second, MPointArray(raised.data(), 4)), 1);
    const std::vector<double> after = positions();
    // The first cloth's four vertices take the first 12 doubles and must not move when the second
    // is posed.
    EXPECT_EQ(std::vector<double>(after.begin(), after.begin() + 12),
              std::vector<double>(before.begin(), before.begin() + 12));
    for (int j = 0; j < 4; ++j) {
        // The second cloth starts at vertex 4, so its first y is at 3 x 4 + 1 = 13.
        EXPECT_EQ(after[3 * (4 + j) + 1], 5.0) << j;
        EXPECT_EQ(solver().meshRecord.points[4 + static_cast<unsigned>(j)], raised[static_cast<unsigned>(j)]);
    }
    // At -1 the solver stands at no frame, so the state it held before the new pose is not taken
    // for a current one.
    EXPECT_EQ(solver().solverApi->getCurrentFrame(), -1);
    EXPECT_EQ(unbuiltSolver().updateInitialPose(first, MPointArray(raised.data(), 4)), 0);
}

TEST_F(SolverOperationsTest, ClearVelocityZeroesVelocitiesAtTheEvaluatedFrame) {
    loadGatheringNodeTypes();
    // The other cloth type is used because this test writes the state plugs itself. Its node type
    // has to be loaded before the cloth is made.
    const MObject cloth = addGridCloth(2, 2, 1.0, 0, "cloth", kClothStandIn);
    settle();
    EXPECT_EQ(unbuiltSolver().clearVelocity(), 0);

    // A moving state at the evaluated frame 12.
    std::vector<double> moving;
    solver().solverApi->saveState(moving);
    // A state of four vertices has 48 doubles. The first half, which begins with the positions, is
    // kept, and the velocities lie in the half that is filled with 0.5.
    std::fill(moving.begin() + 24, moving.end(), 0.5);
    ASSERT_TRUE(solver().solverApi->restoreState(moving));
    // With the evaluated frame and the solver's own frame both at 12, the velocities are zeroed in
    // place and no stored state is needed.
    solver().frameIndex = 12;
    solver().solverApi->setCurrentFrame(12);
    ASSERT_EQ(solver().clearVelocity(), 1);
    EXPECT_EQ(velocities(), std::vector<double>(12, 0.0));

    // Standing at another frame without a stored state for frame 12, nothing is zeroed.
    ASSERT_TRUE(solver().solverApi->restoreState(moving));
    // Now the solver stands at 5 while the node was evaluated at 12, so clearing first needs the
    // cloths' state for 12, which does not exist yet.
    solver().solverApi->setCurrentFrame(5);
    EXPECT_EQ(solver().clearVelocity(), 0);
    EXPECT_EQ(velocities(), std::vector<double>(12, 0.5));
    EXPECT_EQ(solver().solverApi->getCurrentFrame(), 5);

    // With the cloth's stored state of frame 12, the solver goes there and rests.
    std::vector<double> stored(48);
    std::iota(stored.begin(), stored.end(), 1.0);
    ASSERT_TRUE(plug(cloth, "clothStateNumVertices").setValue(4));
    ASSERT_TRUE(plug(cloth, "clothStateNumSubframes").setValue(1));
    setDoubles(plug(cloth, "clothStateVector"), stored);
    ASSERT_EQ(solver().clearVelocity(), 1);
    EXPECT_EQ(solver().solverApi->getCurrentFrame(), 12);
    EXPECT_EQ(positions(), std::vector<double>(stored.begin(), stored.begin() + 12));
    // The stored velocities were not zero, so the state is restored first and cleared after that.
    EXPECT_EQ(velocities(), std::vector<double>(12, 0.0));
}

// Adds what a tweak needs: a cloth with a named cache, a separate mesh shape that carries the
// user's offsets, and a time between two frames. No state file is written here, so each test
// decides whether the frame has one.
class TweakTest : public SolverOperationsTest {
protected:
    void SetUp() override {
        SolverOperationsTest::SetUp();
        cloth = addGridCloth(2, 2, 1.0, 0, "cloth");
        // The solver has to know the cloth before its record and start frame are used.
        settle();
        ASSERT_TRUE(plug(cloth, "cacheFolder").setValue(MString(folder.path().c_str())));
        ASSERT_TRUE(plug(cloth, "cacheName").setValue(MString("shirt")));
        // Names the cache.
        plug(cloth, "clothStateNumVertices").asInt();
        // With equal start frames the cloth's file number is simply the solver's frame, 3 in these
        // tests.
        solver().startFrame = clothNode().startFrame;
        outputShape = create("mesh", "outputShape");
        ASSERT_TRUE(plug(outputShape, "inMesh").setValue(square(0.0)));
        ASSERT_TRUE(MDagPath::getAPathTo(outputShape, outputPath));
        // Halfway between frames, so a test can tell whether the host was moved to the whole frame
        // 3 or left alone.
        ASSERT_TRUE(MAnimControl::setCurrentTime(MTime(3.5)));
    }
    // The cast holds because this cloth is of the fixture's default type; it must not be used on a
    // cloth of another type.
    wfCloth& clothNode() const { return *static_cast<wfCloth*>(MFnDependencyNode(cloth).userNode()); }
    // Turns the solver's frame 3 into the cloth's own numbering. A solver start of 1 and a cloth
    // start of 5 would give 5 + 3 - 1 = 7.
    std::string stateFile() const {
        return frameFileName(clothNode().cacheBaseName.asChar(),
                             clothNode().startFrame + 3 - solver().startFrame);
    }
    // Maya keeps a mesh's tweaks as sparse offsets per vertex, so an index beyond the last vertex
    // can be written as well. A failed assertion ends only this helper, not the test that called
    // it.
    void tweak(unsigned vertex, const MVector& offset) {
        const MPlug element = plug(outputShape, "pnts").elementByLogicalIndex(vertex);
        for (unsigned axis = 0; axis < 3; ++axis) {
            ASSERT_TRUE(element.child(axis).setValue(offset[axis]));
        }
    }
    MVector offsetOf(unsigned vertex) const {
        const MPlug element = plug(outputShape, "pnts").elementByLogicalIndex(vertex);
        return {element.child(0).asDouble(), element.child(1).asDouble(), element.child(2).asDouble()};
    }

    MObject cloth;
    MObject outputShape;
    MDagPath outputPath;
};

TEST_F(TweakTest, TweaksMoveIntoTheStoredFrameAndLeaveTheMesh) {
    std::vector<double> stored(48, 0.0);
    // The frame needs its state file beforehand, since a tweak changes a stored frame and does not
    // create one.
    writeBytes(stateFile(), bytesOf(stored));
    tweak(1, {0, 0.5, 0});
    tweak(3, {0.25, 0, 0});
    // Vertex 9 does not exist on a cloth of four, so its offset must be passed over and left where
    // it is.
    tweak(9, {7, 7, 7});
    const MPointArray before = solver().meshRecord.points;
    // A real frame number, so that the -1 found afterwards shows a reset.
    solver().solverApi->setCurrentFrame(3);
    ASSERT_TRUE(solver().updateTweaks(cloth, outputPath));
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(solver().meshRecord.points[1], before[1] + MVector(0, 0.5, 0));
    EXPECT_EQ(solver().meshRecord.points[3], before[3] + MVector(0.25, 0, 0));
    EXPECT_EQ(solver().meshRecord.points[0], before[0]);
    EXPECT_EQ(offsetOf(1), MVector::zero);
    EXPECT_EQ(offsetOf(3), MVector::zero);
    EXPECT_EQ(offsetOf(9), MVector(7, 7, 7)) << "not a vertex of the cloth";
    const std::vector<double> file = doublesOf(readBytes(stateFile()));
    ASSERT_EQ(file.size(), 48u);
    // Positions come first in the file, three to a vertex: index 4 is the y of vertex 1 and index
    // 9 the x of vertex 3. The file was all zeros, so these values are the recorded points plus
    // the offsets and not the old contents plus the offsets.
    EXPECT_EQ(file[4], before[1].y + 0.5);
    EXPECT_EQ(file[9], before[3].x + 0.25);
    EXPECT_EQ(MAnimControl::currentTime().value(), 3.0) << "the host stands on the whole frame";
    // The stored frame no longer matches what the solver computed, so its state, spring and rest
    // shape frames are all dropped together.
    EXPECT_EQ(solver().solverApi->getCurrentFrame(), -1);
    EXPECT_EQ(solver().solverApi->getSpringFrame(), -1);
    EXPECT_EQ(solver().solverApi->getRestShapeFrame(), -1);
}

// A refusal shows its number and changes nothing: the offsets stay on the mesh, the record where it was.
TEST_F(TweakTest, RefusedTweaksStayOnTheMesh) {
    loadGatheringNodeTypes();
    tweak(2, {0, 1, 0});
    MDagPath transformPath = outputPath;
    // Dropping the last node leaves the transform above the mesh shape.
    transformPath.pop();
    const MObject larger = create("mesh", "largerShape");
    ASSERT_TRUE(
        plug(larger, "inMesh")
            .setValue(makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {2, 0, 0}}, {{0, 1, 2, 3}})));
    MDagPath largerPath;
    ASSERT_TRUE(MDagPath::getAPathTo(larger, largerPath));
    const MPointArray before = solver().meshRecord.points;
    const struct {
        const char* what;
        MObject cloth;
        MDagPath path;
        const char* error;
    } cases[] = {
        {"a transform's path", cloth, transformPath, "solver: ApplyTweaks failed #2.\n"},
        {"a cloth of no entry", create("wfClothShape", "stranger"), outputPath,
         "solver: ApplyTweaks failed #3.\n"},
        {"another vertex count", cloth, largerPath, "solver: ApplyTweaks failed #4.\n"},
        {"no state file for the frame", cloth, outputPath, "solver : ApplyTweaks failed #8.\n"},
    };
    for (const auto& c : cases) {
        wfhost::clearMessages();
        EXPECT_FALSE(solver().updateTweaks(c.cloth, c.path)) << c.what;
        // Looks for the numbered line among the errors, since a failing step may report its own as
        // well.
        EXPECT_THAT(errors(), testing::Contains(c.error)) << c.what;
        EXPECT_EQ(offsetOf(2), MVector(0, 1, 0)) << c.what;
        EXPECT_EQ(solver().meshRecord.points, before) << c.what;
    }
    EXPECT_FALSE(unbuiltSolver().updateTweaks(cloth, outputPath));
}

// A disk that takes no more keeps the state file whole and the user's offsets on the mesh.
TEST_F(TweakTest, AStateFileThatCannotBeWrittenKeepsTheOffsets) {
    const std::string stored = bytesOf(std::vector<double>(48, 0.0));
    writeBytes(stateFile(), stored);
    tweak(2, {0, 1, 0});
    const MPointArray before = solver().meshRecord.points;
    {
        // The state takes 48 x 8 = 384 bytes, so a limit of 16 stops the write early.
        const FileSizeLimit fullDisk(16);
        EXPECT_FALSE(solver().updateTweaks(cloth, outputPath));
    }
    EXPECT_THAT(errors(), testing::Contains("solver : ApplyTweaks failed #8.\n"));
    EXPECT_EQ(offsetOf(2), MVector(0, 1, 0));
    EXPECT_EQ(solver().meshRecord.points, before);
    EXPECT_EQ(readBytes(stateFile()), stored);
    // A tweak that succeeds moves the host to 3.0, so the 3.5 shows that the time is not touched
    // when the write fails.
    EXPECT_EQ(MAnimControl::currentTime().value(), 3.5) << "the time stays";
}

TEST_F(TweakTest, AClothOfAnotherTypeIsRefused) {
    loadGatheringNodeTypes();
    const MObject standIn = addGridCloth(2, 2, 1.0, 1, "standIn", kClothStandIn);
    // The added cloth needs a build before the solver has an entry for it; otherwise the call
    // would stop at the unknown cloth check.
    settle();
    tweak(2, {0, 1, 0});
    // The mesh has four vertices like this cloth, so the count check passes and the refusal is
    // about the cloth's type.
    EXPECT_FALSE(solver().updateTweaks(standIn, outputPath));
    EXPECT_THAT(errors(), ElementsAre("solver : ApplyTweaks failed #7.\n"));
    EXPECT_EQ(offsetOf(2), MVector(0, 1, 0));
}

// Builds painted meshes and the collider chains around them, so that the regions of cloths and
// colliders can be compared within one palette.
class CollisionColourTest : public SolverOperationsTest {
protected:
    static MObject painted(const MObject& mesh, const std::vector<MColor>& colours) {
        MIntArray vertices;
        MColorArray values;
        for (unsigned v = 0; v < colours.size(); ++v) {
            // A negative red marks a vertex to leave unpainted. It is skipped in both lists, which
            // have to stay parallel because the colours are matched to vertices by position.
            if (colours[v].r >= 0.0f) {
                vertices.append(static_cast<int>(v));
                values.append(colours[v]);
            }
        }
        EXPECT_TRUE(MFnMesh(mesh).setVertexColors(values, vertices));
        return mesh;
    }
    // A collider node on a mesh of these colours, shown by a mesh shape fed directly or through a
    // pass-through modifier.
    MObject addCollider(const std::string& name, const MObject& mesh, bool throughModifier, unsigned index) {
        const MObject source = create("mesh", (name + "Source").c_str());
        EXPECT_TRUE(plug(source, "inMesh").setValue(mesh));
        const MObject node = create("wfColliderShape", name.c_str());
        EXPECT_TRUE(
            wfhost::connectPlugs(plug(source, "worldMesh").elementByLogicalIndex(0), plug(node, "input")));
        EXPECT_TRUE(wfhost::connectPlugs(plug(node, "output"),
                                         plug(solverNode, "collider").elementByLogicalIndex(index)));
        const MObject shown = create("mesh", (name + "Shown").c_str());
        // The solver has to find the shown mesh in both layouts, next to the collider or one node
        // further on.
        if (throughModifier) {
            const MObject modifier = create("meshPassThrough");
            EXPECT_TRUE(wfhost::connectPlugs(plug(node, "output"), plug(modifier, "input")));
            EXPECT_TRUE(wfhost::connectPlugs(plug(modifier, "output"), plug(shown, "inMesh")));
        } else {
            EXPECT_TRUE(wfhost::connectPlugs(plug(node, "output"), plug(shown, "inMesh")));
        }
        return node;
    }
};

TEST_F(CollisionColourTest, OnePaletteGivesClothsAndCollidersTheirRegions) {
    const MObject cloth = addGridCloth(2, 2, 1.0, 0, "cloth");
    settle();
    // The mesh the cloth drives, painted: red, nearly red, unpainted, green.
    const MObject shape = create("mesh", "paintedShape");
    const MColor unset(-1.0f, -1.0f, -1.0f);
    ASSERT_TRUE(
        plug(shape, "inMesh").setValue(painted(square(0.0), {{1, 0, 0}, {0.995f, 0, 0}, unset, {0, 1, 0}})));
    // The extra attribute exists only to be connected: it places the shape downstream of the cloth
    // without any geometry passing between them.
    ASSERT_TRUE(run("addAttr -ln follow -at double paintedShape"));
    ASSERT_TRUE(wfhost::connectPlugs(plug(cloth, "thickness"), plug(shape, "follow")));
    const MObject direct =
        addCollider("direct", painted(square(1.0), {{1, 0, 0}, {0, 0, 1}, {0.98f, 0, 0}, unset}), false, 0);
    const MObject modified =
        addCollider("modified", painted(square(2.0), {{0, 0, 1}, unset, unset, unset}), true, 1);
    const MObject plain = addCollider("plain", square(3.0), false, 2);

    ASSERT_TRUE(solver().updateCollisionColorMap());
    // Classes are given out in order of first appearance, with 0 for unpainted. Red becomes 1,
    // 0.995 is close enough to share it, and green becomes 2.
    EXPECT_EQ(ints(plug(solverNode, "selfColorMap")), (std::vector<int>{1, 1, 0, 2}));
    // Blue is new and becomes 3, and 0.98 is too far from red to share its class, so it becomes 4.
    EXPECT_EQ(ints(plug(direct, "collisionRegionMap")), (std::vector<int>{1, 3, 4, 0}))
        << "the cloth's red keeps its class; new colours take the next ones";
    // Blue was already met on the first collider, so it keeps class 3 here even though the mesh is
    // seen through a modifier.
    EXPECT_EQ(ints(plug(modified, "collisionRegionMap")), (std::vector<int>{3, 0, 0, 0}));
    EXPECT_EQ(ints(plug(plain, "collisionRegionMap")), (std::vector<int>{0, 0, 0, 0}))
        << "a mesh without colours";
    // The core receives the cloth's four entries; the colliders' regions stay on their own nodes'
    // plugs.
    EXPECT_EQ(core().collisionRegionMap, (std::vector<int>{1, 1, 0, 2}));
    EXPECT_FALSE(unbuiltSolver().updateCollisionColorMap());
}

} // namespace
