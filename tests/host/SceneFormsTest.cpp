/*
 * Takes one scene holding data values, a mesh under a transform, an alias and a connection through
 * both scene forms, and checks that it returns whole. The round trip runs once for each file
 * extension, which picks the form. The other tests save a good file, cut or change its bytes, and
 * expect a refusal with a logged error. They differ in what remains: MFileIO::open leaves an empty
 * scene, while readBinaryScene leaves the scene that was there.
 */
#include "GeoScene.h"
#include "MeshFixtures.h"

#include <maya/MAnimControl.h>
#include <maya/MDagPath.h>
#include <maya/MFileIO.h>
#include <maya/MFnArrayData.h>
#include <maya/MFnMatrixData.h>
#include <maya/MFnPluginData.h>
#include <maya/MPlugArray.h>

#include <wfhost/BinaryScene.h>
#include <wfhost/DataForms.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Binary mode keeps the bytes as they are on disk, which the byte comparisons and the cuts at
// exact sizes need.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// file is complete when the caller opens it.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class SceneFormsTest : public GeoScene {
protected:
    void SetUp() override {
        GeoScene::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("wfhost_binary_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A scene with every kind of stored value, a DAG, an array element and a connection.
    void buildScene() {
        const MObject holder = create("testDataHolder", "holder");
        std::string error;
        MArgList tokens;
        // The 2 in second place is the number of points, and the six numbers after it are their
        // coordinates: (1, 2, 3) and (4, 5, 6).
        for (const char* token : {"7", "2", "1", "2", "3", "4", "5", "6"}) {
            tokens.addArg(MString(token));
        }
        ASSERT_TRUE(plug(holder, "payload").setValue(wfhost::readDataASCII("testGeometry", tokens, error)));
        const double weights[] = {0.5, 0.25};
        plug(holder, "weights").setValue(MFnDoubleArrayData().create(MDoubleArray(weights, 2)));
        plug(holder, "label").setValue(MString("cloth \"front\""));
        MMatrix placement;
        // Row 3 holds the translation, so this moves by 2 along x.
        placement[3][0] = 2.0;
        plug(holder, "placement").setValue(MFnMatrixData().create(placement));

        const MObject shape = create("mesh", "panelShape");
        plug(shape, "inMesh")
            .setValue(makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}}));
        // Lifts corner 2 of the square from (1, 1, 0) to (1, 1, 0.5) by an offset, leaving the
        // input mesh as it is. It also makes element 2 the one element of the array.
        plug(shape, "pnts").elementByLogicalIndex(2).child(2).setValue(0.5);
        MDagPath path;
        MDagPath::getAPathTo(shape, path);
        plug(path.transform(), "translateX").setValue(3.0);
        // The holder's mesh is not set but pulled from the shape, so after loading it can be right
        // just when the connection and the offset both came back.
        ASSERT_TRUE(wfhost::connectPlugs(plug(shape, "outMesh"), plug(holder, "mesh")));
        MAnimControl::setCurrentTime(MTime(12.0));
    }

    std::filesystem::path folder;
};

// Every kind of data value comes back from a scene file of either form.
class SceneRoundTripTest : public SceneFormsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SceneRoundTripTest, ASceneRoundTripsWithItsDataValues) {
    buildScene();
    MFnDependencyNode(wfhost::findNode("panelShape"))
        .setAlias("lift", "", plug(wfhost::findNode("panelShape"), "pnts").elementByLogicalIndex(2));
    const std::string file = (folder / (std::string("scene") + GetParam())).string();
    ASSERT_TRUE(MFileIO::saveAs(file.c_str()));
    EXPECT_EQ(wfhost::isBinaryScene(file), std::string(GetParam()) == ".wfb");
    // Empties the scene, so what is found below can have come from the file alone.
    wfhost::resetScene();
    ASSERT_TRUE(MFileIO::open(file.c_str()))
        << (wfhost::messages().empty() ? "" : wfhost::messages().back().text);
    // The scene's name is the absolute path without "." or ".." parts.
    EXPECT_EQ(MFileIO::currentFile(), MString(std::filesystem::absolute(file).lexically_normal().string()));

    const MObject holder = wfhost::findNode("holder");
    ASSERT_FALSE(holder.isNull());
    auto* payload = MFnPluginData(plug(holder, "payload").asMObject()).data();
    ASSERT_NE(payload, nullptr);
    std::ostringstream text;
    payload->writeASCII(text);
    // The reader took eight loose tokens; the writer lays them out with one line for each point.
    EXPECT_EQ(text.str(), "7 2\n\t1 2 3\n\t4 5 6");
    EXPECT_EQ(MFnDoubleArrayData(plug(holder, "weights").asMObject()).array()[1], 0.25);
    EXPECT_EQ(plug(holder, "label").asString(), "cloth \"front\"");
    EXPECT_EQ(MFnMatrixData(plug(holder, "placement").asMObject()).matrix()[3][0], 2.0);

    const MObject shape = wfhost::findNode("panelShape");
    MDagPath path;
    ASSERT_TRUE(MDagPath::getAPathTo(shape, path));
    EXPECT_EQ(path.fullPathName(), "|transform1|panelShape");
    EXPECT_EQ(plug(shape, "pnts").numElements(), 1u);
    EXPECT_EQ(plug(shape, "lift").name(), "panelShape.pnts[2]") << "the alias comes back";
    MPoint point;
    MFnMesh(plug(holder, "mesh").asMObject()).getPoint(2, point);
    EXPECT_EQ(point, MPoint(1, 1, 0.5)) << "the connection pulls the offset mesh";
    MFnMesh(path).getPoint(2, point, MSpace::kWorld);
    // The offset corner (1, 1, 0.5) moved by the transform's 3 along x.
    EXPECT_EQ(point, MPoint(4, 1, 0.5));
    MPlugArray sources;
    plug(holder, "mesh").connectedTo(sources, true, false);
    ASSERT_EQ(sources.length(), 1u);
    EXPECT_EQ(sources[0].name(), "panelShape.outMesh");
    EXPECT_EQ(MAnimControl::currentTime().value(), 12.0);

    // Saving the loaded scene again gives the same file.
    const std::string again = (folder / (std::string("again") + GetParam())).string();
    ASSERT_TRUE(MFileIO::saveAs(again.c_str()));
    EXPECT_EQ(readFile(again), readFile(file));
}

// The extension is the sole difference between the two runs.
INSTANTIATE_TEST_SUITE_P(BothForms, SceneRoundTripTest, ::testing::Values(".wfa", ".wfb"));

TEST_F(SceneFormsTest, AnASCIISceneCutShortOrWithABrokenDataValueIsRefused) {
    buildScene();
    const std::string file = (folder / "scene.wfa").string();
    ASSERT_TRUE(MFileIO::saveAs(file.c_str()));
    const std::string text = readFile(file);
    const auto payload = text.find("\"testGeometry\"");
    ASSERT_NE(payload, std::string::npos);
    const std::string broken = (folder / "broken.wfa").string();
    // Clears the log before each open, so a logged error belongs to this file and not to the one
    // before.
    const auto refused = [&](const std::string& content, const char* what) {
        writeFile(broken, content);
        wfhost::clearMessages();
        EXPECT_FALSE(MFileIO::open(broken.c_str())) << what;
        EXPECT_TRUE(loggedError()) << what;
        EXPECT_TRUE(wfhost::findNode("holder").isNull()) << what << ": a failed open leaves an empty scene";
    };
    // Keeps the 14 characters of the quoted type name and six more, then ends the statement
    // properly, so what is at fault is the value and not the syntax.
    refused(text.substr(0, payload + 20) + ";\n", "the line ends after part of the points");
    // What is left consists of whole statements, so just the absence of the rest can give the cut
    // away.
    refused(text.substr(0, text.rfind("connectAttr")), "the last statements are missing");
    // The value's point count changed from 2 to 5: its reader runs past the tokens the line has.
    std::string damaged = text;
    const auto count = damaged.find(" 7 2", payload);
    ASSERT_NE(count, std::string::npos);
    // The match starts at the space before the 7, so the count is three characters on. Five points
    // would need 15 coordinates, and the value has six.
    damaged[count + 3] = '5';
    refused(damaged, "a count that does not fit the tokens");
}

TEST_F(SceneFormsTest, TruncatedOrDamagedBinaryFilesAreRefusedAndLeaveTheScene) {
    buildScene();
    const std::string file = (folder / "scene.wfb").string();
    ASSERT_TRUE(wfhost::writeBinaryScene(file));
    const std::string bytes = readFile(file);
    const std::string broken = (folder / "broken.wfb").string();
    // The scene built above serves all the calls, because each refused read must leave it in
    // place.
    const auto refused = [&](const std::string& content, const std::string& what) {
        writeFile(broken, content);
        wfhost::clearMessages();
        EXPECT_FALSE(wfhost::readBinaryScene(broken)) << what;
        EXPECT_TRUE(loggedError()) << what;
        EXPECT_FALSE(wfhost::findNode("holder").isNull()) << what << ": the scene is left as it was";
    };
    // Cuts in the header, in the body and in the checksum; changed bytes spread over the whole file.
    for (const std::size_t size : {std::size_t{0}, std::size_t{3}, std::size_t{6}, std::size_t{16},
                                   bytes.size() / 3, bytes.size() / 2, bytes.size() - 5, bytes.size() - 1}) {
        refused(bytes.substr(0, size), "cut at " + std::to_string(size));
    }
    // Steps through the file in about 30 places. The file must be at least 29 bytes long, or the
    // step would be 0 and the loop would not end.
    for (std::size_t at = 0; at < bytes.size(); at += bytes.size() / 29) {
        std::string damaged = bytes;
        // Flipping one bit makes the byte differ from what it was, whatever its value.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
        refused(damaged, "byte " + std::to_string(at) + " changed");
    }
    // The bytes before the addition are a complete scene, so the reader must also check that
    // nothing follows it.
    refused(bytes + "more", "bytes past the end");
    refused("createNode transform;\n", "an ASCII scene");
    wfhost::clearMessages();
    EXPECT_FALSE(wfhost::readBinaryScene((folder / "missing.wfb").string()));
    EXPECT_TRUE(loggedError());
}

} // namespace
