// What other nodes and commands ask of a cloth: attribute map files, tweaks taken into a stored frame, its
// solver node, the selected vertices of the mesh it drives, and its icon in the viewport.
#include "ClothScene.h"

#include "nodes/cloth/ClothMaps.h"

#include <maya/MDagPath.h>
#include <maya/MFnDagNode.h>
#include <maya/MVectorArray.h>

#include <wfhost/DrawCapture.h>

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using cloth_fixtures::stateOf;
using ::testing::ElementsAre;
using ClothServicesTest = ClothScene;

// The doubles as they lie in memory, 8 bytes each, so that file contents can be written and
// compared without parsing.
std::string bytesOf(const std::vector<double>& values) {
    return {reinterpret_cast<const char*>(values.data()), values.size() * sizeof(double)};
}

// A cloth on one triangle, so a complete map holds three values. Two maps get values of their own,
// so that their places in the file can be told.
class AttributeMapFileTest : public ClothScene {
protected:
    void SetUp() override {
        ClothScene::SetUp();
        makeCloth(fixtures::oneTriangle());
        ASSERT_TRUE(evaluate());
        setDoubles(plug(clothNode, "wrinkleMap"), {0.1, 0.2, 0.3});
        setDoubles(plug(clothNode, "gravityMap"), {7, 8, 9});
    }
    // Reads the maps in the order of clothMaps(), so two results are equal when no map has changed
    // in between.
    std::vector<std::vector<double>> maps() const {
        std::vector<std::vector<double>> all;
        for (const ClothMap& map : clothMaps()) {
            all.push_back(doubles(MPlug(clothNode, *map.map)));
        }
        return all;
    }
};

TEST_F(AttributeMapFileTest, TheMapsGoInMapOrderAndComeBack) {
    const std::string file = folder / "maps";
    ASSERT_TRUE(cloth().saveAttributeMaps(file.c_str()));
    const std::string bytes = readBytes(file);
    // Three doubles take 24 bytes, so 552 bytes are 23 maps. The wrinkle map at 216 has nine maps
    // before it (216 / 24), and the gravity map at 528 is the last.
    ASSERT_EQ(bytes.size(), 552u);
    EXPECT_EQ(bytes.substr(216, 24), bytesOf({0.1, 0.2, 0.3}));
    EXPECT_EQ(bytes.substr(528, 24), bytesOf({7, 8, 9}));
    const auto saved = maps();
    // Changes one map that the set-up filled and one that it did not, so equality with the saved
    // maps has to come from reading the file.
    setDoubles(plug(clothNode, "wrinkleMap"), {0.5, 0.5, 0.5});
    setDoubles(plug(clothNode, "densityMap"), {4, 4, 4});
    ASSERT_TRUE(cloth().openAttributeMaps(file.c_str()));
    EXPECT_EQ(maps(), saved);
    EXPECT_TRUE(plug(clothNode, "gravityMapFlag").asBool()) << "the flags follow the maps that were read";
}

TEST_F(AttributeMapFileTest, FilesOfAnotherSizeAreRefusedAndChangeNoMap) {
    const std::string good = folder / "good";
    ASSERT_TRUE(cloth().saveAttributeMaps(good.c_str()));
    const std::string bytes = readBytes(good);
    // The sizes are one byte under 552, one double over it, and zero. Of the other names, "folder"
    // is a directory and "missing" is not created.
    writeBytes(folder / "short", bytes.substr(0, 551));
    writeBytes(folder / "long", bytes + bytes.substr(0, 8));
    writeBytes(folder / "empty", "");
    std::filesystem::create_directory(folder / "folder");
    const auto before = maps();
    for (const std::string name : {"short", "long", "empty", "folder", "missing", ""}) {
        // An empty name is passed on as it is, not joined to the folder.
        EXPECT_FALSE(cloth().openAttributeMaps((name.empty() ? name : folder / name).c_str())) << name;
        EXPECT_EQ(maps(), before) << name;
    }
}

TEST_F(AttributeMapFileTest, ASaveThatCannotBeMadeLeavesTheOldFile) {
    const std::string file = folder / "maps";
    ASSERT_TRUE(cloth().saveAttributeMaps(file.c_str()));
    const std::string old = readBytes(file);
    setDoubles(plug(clothNode, "shearMap"), {1, 1});
    EXPECT_FALSE(cloth().saveAttributeMaps(file.c_str())) << "a map of n - 1 values";
    EXPECT_EQ(readBytes(file), old);
    // The map is made whole again, so that the missing folder is the one reason left for the
    // second save to fail.
    setDoubles(plug(clothNode, "shearMap"), {1, 1, 1});
    EXPECT_FALSE(cloth().saveAttributeMaps((folder / "no/such/folder/maps").c_str()));
    EXPECT_EQ(readBytes(file), old);
}

// No record is connected, so the cloth has no points and zero bytes is the matching file size. The
// 8 bytes of "some" are one double too many.
TEST_F(ClothServicesTest, AClothWithoutPointsTakesOnlyAnEmptyMapFile) {
    clothNode = create(kClothType, "clothShape");
    writeBytes(folder / "empty", "");
    writeBytes(folder / "some", std::string(8, '\0'));
    EXPECT_FALSE(cloth().openAttributeMaps((folder / "some").c_str()));
    ASSERT_TRUE(cloth().openAttributeMaps((folder / "empty").c_str()));
    for (const ClothMap& map : clothMaps()) {
        EXPECT_TRUE(doubles(MPlug(clothNode, *map.map)).empty());
    }
}

// Starts from an evaluated unit square, whose points the tweaks are added to. points() returns a
// copy, so one taken before a call can be held against the state after it.
class ApplyTweaksTest : public ClothScene {
protected:
    void SetUp() override {
        ClothScene::SetUp();
        makeCloth(cloth_fixtures::hostSquare());
        ASSERT_TRUE(evaluate());
        // Names the cache: the tweaks go to the frame files of the last naming.
        plug(clothNode, "clothStateNumVertices").asInt();
    }
    static MVectorArray offsets(unsigned count, const MVector& offset) { return MVectorArray(count, offset); }
    std::vector<MPoint> points() const {
        const MPointArray& all = cloth().meshRecord.points;
        return {all.begin(), all.end()};
    }
};

TEST_F(ApplyTweaksTest, AStoredFrameTakesTheMovedPositionsAndKeepsTheRest) {
    // The state is 48 doubles, 384 bytes, of which the first 12, 96 bytes, are positions. The new
    // positions are the cloth's own points plus the offset, not the stored ones plus the offset:
    // vertex 2 goes from (1, 1, 0) to (1, 1, 0.5), although the file held 6, 7, 8 for it.
    const std::vector<double> stored = stateOf(4, 0.0);
    writeBytes(frameFile(3), bytesOf(stored));
    ASSERT_TRUE(cloth().ApplyTweaks(offsets(4, MVector(0, 0, 0.5)), 3));
    const std::string bytes = readBytes(frameFile(3));
    ASSERT_EQ(bytes.size(), 384u);
    EXPECT_EQ(bytes.substr(96), bytesOf(stored).substr(96));
    std::vector<double> positions(12);
    std::memcpy(positions.data(), bytes.data(), 96);
    EXPECT_EQ(positions, (std::vector<double>{0, 0, 0.5, 1, 0, 0.5, 1, 1, 0.5, 0, 1, 0.5}));
    EXPECT_EQ(points()[2], MPoint(1, 1, 0.5));
    EXPECT_EQ(cloth().meshRecord.boundingBox().max(), MPoint(1, 1, 0.5));
    EXPECT_TRUE(errors().empty());
}

TEST_F(ApplyTweaksTest, RefusedTweaksMoveNothingAndWriteNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Frame 1 has a complete file, so its cases fail by their offsets alone. Frame 2 has 200 of
    // the 384 bytes, and frame 4 has the 480 bytes of five vertices.
    writeBytes(frameFile(1), bytesOf(stateOf(4, 0.0)));
    writeBytes(frameFile(2), bytesOf(stateOf(4, 0.0)).substr(0, 200));
    writeBytes(frameFile(4), bytesOf(stateOf(5, 0.0)));
    struct Case {
        const char* what;
        MVectorArray offsets;
        int frame;
    };
    MVectorArray withNan = offsets(4, MVector(0, 1, 0));
    // The offsets before this one are valid and would move their points, so a refusal that came
    // halfway through the move would show as changed points.
    withNan[2] = MVector(nan, 0, 0);
    MVectorArray withInfinity = offsets(4, MVector(0, 1, 0));
    withInfinity[0] = MVector(0, 0, -inf);
    const Case cases[] = {
        {"one offset short", offsets(3, MVector(0, 1, 0)), 1},
        {"one offset too many", offsets(5, MVector(0, 1, 0)), 1},
        {"an offset not a number", withNan, 1},
        {"an infinite offset", withInfinity, 1},
        {"no file for the frame", offsets(4, MVector(0, 1, 0)), 7},
        {"a file cut short", offsets(4, MVector(0, 1, 0)), 2},
        {"a file of another vertex count", offsets(4, MVector(0, 1, 0)), 4},
        {"a frame outside int", offsets(4, MVector(0, 1, 0)), std::numeric_limits<int>::max()},
    };
    const std::vector<MPoint> before = points();
    std::vector<std::string> files;
    for (const int frame : {1, 2, 4}) {
        files.push_back(readBytes(frameFile(frame)));
    }
    for (const Case& c : cases) {
        // Drops the messages of the case before, so the single error expected below has to come
        // from this call.
        wfhost::clearMessages();
        EXPECT_FALSE(cloth().ApplyTweaks(c.offsets, c.frame)) << c.what;
        EXPECT_THAT(errors(), ElementsAre("clothShape : ApplyTweaks failed.\n")) << c.what;
        EXPECT_EQ(points(), before) << c.what;
    }
    // The files are read again after all the cases, so a write by any refused call would show
    // here. Frame 7 must not have gained a file either.
    EXPECT_EQ(files, (std::vector<std::string>{readBytes(frameFile(1)), readBytes(frameFile(2)),
                                               readBytes(frameFile(4))}));
    EXPECT_FALSE(std::filesystem::exists(frameFile(7)));
}

// The answer depends on what inputGeomChangeNotify is connected to. Each target is disconnected
// before the next is wired, so that every step has a single candidate.
TEST_F(ClothServicesTest, FindSolverAnswersOnlyTheSolverNodeType) {
    makeCloth(cloth_fixtures::hostSquare());
    EXPECT_EQ(cloth().findSolver(), nullptr) << "unconnected";
    ASSERT_TRUE(run("connectAttr clothShape.inputGeomChangeNotify outputShape.visibility"));
    EXPECT_EQ(cloth().findSolver(), nullptr) << "first to a mesh";
    solverNode = create(kStandInSolverType, "solverShape");
    ASSERT_TRUE(run("disconnectAttr clothShape.inputGeomChangeNotify outputShape.visibility"));
    ASSERT_TRUE(run("connectAttr clothShape.inputGeomChangeNotify solverShape.inputCloth[0]"));
    EXPECT_EQ(cloth().findSolver(), nullptr) << "a stand-in of another type id";
    const MObject realSolver = create("wfSolverShape", "realSolver");
    ASSERT_TRUE(run("disconnectAttr clothShape.inputGeomChangeNotify solverShape.inputCloth[0]"));
    ASSERT_TRUE(run("connectAttr clothShape.inputGeomChangeNotify realSolver.inputCloth[0]"));
    EXPECT_EQ(cloth().findSolver(), MFnDependencyNode(realSolver).userNode());
}

TEST_F(ClothServicesTest, SelectedVerticesComeFromTheFirstMeshThisClothDrives) {
    makeCloth(cloth_fixtures::hostSquare());
    const MObject second = create("mesh", "secondShape");
    const MObject other = create("mesh", "otherShape");
    ASSERT_TRUE(run("connectAttr clothShape.outputMesh secondShape.inMesh"));
    // This mesh is set by value, without a connection: it has the same vertices, but the cloth
    // does not drive it, so a selection on it is passed over.
    ASSERT_TRUE(plug(other, "inMesh").setValue(plug(clothNode, "outputMesh").asMObject()));
    struct Case {
        const char* selection;
        std::vector<int> appended;
    };
    // Each vertex index is raised by 100. When vertices of both driven meshes are selected, the
    // first mesh decides: vertex 3 of outputShape gives 103 and vertex 0 of secondShape adds
    // nothing. A shape selected as a whole names no vertices and gives none.
    const Case cases[] = {
        {"", {}},
        {"outputShape.vtx[1:2]", {101, 102}},
        {"outputShape.vtx[3] secondShape.vtx[0]", {103}},
        {"otherShape.vtx[0] secondShape.vtx[2]", {102}},
        {"outputShape", {}},
        {"clothShape outputShape.vtx[0]", {100}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(MGlobal::clearSelectionList());
        if (*c.selection != '\0') {
            ASSERT_TRUE(run(std::string("select ") + c.selection));
        }
        // The two -7 entries must survive, since indices are appended. The result is the length of
        // the whole array, so vtx[1:2] gives 4 and not 2.
        MIntArray indices(2, -7);
        const int length = cloth().getSelectedClothVertices(indices, 100);
        std::vector<int> expected{-7, -7};
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(length, static_cast<int>(expected.size())) << c.selection;
        EXPECT_EQ(std::vector<int>(indices.begin(), indices.end()), expected) << c.selection;
    }
    ASSERT_TRUE(run("select outputShape.vtx[3]"));
    // Vertex 3 plus the largest int does not fit an int, so nothing is appended and the length
    // stays 0.
    MIntArray beyond;
    EXPECT_EQ(cloth().getSelectedClothVertices(beyond, std::numeric_limits<int>::max()), 0)
        << "an index beyond int is passed over";
}

TEST_F(ClothServicesTest, TheIconSitsOnTheMeshBoxFaceTowardsPlusZ) {
    MeshGeometry record = cloth_fixtures::hostSquare();
    // Index 2 is the z of vertex 0, so the box runs from z = -2 to z = 0. Its centre is at z = -1,
    // which tells an icon on the +z face from one at the centre.
    record.positions[2] = -2.0;
    makeCloth(record);
    ASSERT_TRUE(evaluate());
    MDagPath path;
    ASSERT_TRUE(MFnDagNode(clothNode).getPath(path));
    for (const auto status : {M3dView::kLead, M3dView::kActive, M3dView::kDormant}) {
        const wfhost::DrawCapture drawn = wfhost::drawLocator(path, status);
        EXPECT_TRUE(drawn.attributesBalanced && drawn.beginEndBalanced);
        const auto lines = drawn.ofKind(wfhost::DrawnPrimitive::Kind::Line);
        ASSERT_EQ(lines.size(), 12u);
        const MColor expected = status == M3dView::kDormant ? MColor(0, 1, 1) : MColor(1, 1, 0);
        EXPECT_EQ(lines[0].vertices[0].color, expected);
        const MPoint end = lines.back().vertices[1].position;
        EXPECT_NEAR(end.x, 0.5, 1e-6) << "icon point (0, 0) at the centre of the +z face";
        EXPECT_NEAR(end.y, 0.5, 1e-6);
        EXPECT_NEAR(end.z, 0.0, 1e-6);
    }
    // The icon is 4 by 3 units of 0.03333, about 0.133 wide and 0.1 high. Around (0.5, 0.5) it
    // stays inside the unit square, which is why the joint box below still ends at y = 1.
    EXPECT_NEAR(cloth().iconBox.width(), 4 * 0.03333, 1e-9);
    EXPECT_NEAR(cloth().iconBox.height(), 3 * 0.03333, 1e-9);
    const MBoundingBox box = cloth().boundingBox();
    EXPECT_EQ(box.min(), MPoint(0, 0, -2));
    EXPECT_NEAR(box.max().y, 1.0, 1e-12) << "the box of the points and the icon";
    EXPECT_TRUE(cloth().isBounded());
}

} // namespace
