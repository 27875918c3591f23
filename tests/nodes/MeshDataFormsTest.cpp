// The wfMeshData value's scene forms as the host reads and writes them, alone and in saved scenes.
#include "PluginScene.h"
#include "TempFolder.h"

#include "geometry/wfMeshData.h"

#include <maya/MArgList.h>
#include <maya/MFileIO.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnPluginData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MPxNode.h>

#include <wfhost/DataForms.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

namespace {

// A node type of this test program whose one attribute holds a wfMeshData value and is saved with the scene.
class RecordStore : public MPxNode {
public:
    static void* creator() { return new RecordStore; }
    static MStatus initialize() {
        MFnTypedAttribute typed;
        record = typed.create("record", "rec", wfMeshData::id);
        return addAttribute(record);
    }
    // Shared by the nodes of the type and filled by initialize() when the type is registered.
    static MObject record;
};

MObject RecordStore::record;

constexpr const char* kStoreType = "meshRecordStore";

MStatus initializeStore(MObject plugin) {
    return MFnPlugin(plugin, "Tests", "1.0", "Any")
        .registerNode(kStoreType, 0x7F030, RecordStore::creator, RecordStore::initialize);
}

MStatus uninitializeStore(MObject plugin) {
    // Takes the same type id as the registration above; the two must change together.
    return MFnPlugin(plugin).deregisterNode(0x7F030);
}

class MeshDataFormsTest : public PluginScene {
protected:
    // A new wfMeshData value of the plug-in holding the record.
    static MObject value(const MeshGeometry& record) {
        MFnPluginData fn;
        // The data object owns the wfMeshData, so the record is copied into the value that
        // create() has already made, and the returned handle carries it.
        const MObject data = fn.create(wfMeshData::id);
        *static_cast<wfMeshData*>(fn.data())->geometry = record;
        return data;
    }
    // Refers to the record inside the value and copies nothing, so the reference is good only as
    // long as the value lives.
    static const MeshGeometry& recordOf(const MObject& data) {
        return *static_cast<const wfMeshData*>(MFnPluginData(data).constData())->geometry;
    }
    static MArgList tokensOf(const std::string& text) {
        MArgList tokens;
        std::istringstream in(text);
        // Runs of spaces, tabs and newlines all separate tokens, so the layout of the written text
        // does not reach the reader.
        for (std::string token; in >> token;) {
            tokens.addArg(MString(token.c_str()));
        }
        return tokens;
    }
    // A scene holding the record on the node "store1", saved in the file.
    static void saveStore(const MeshGeometry& record, const std::string& file) {
        std::string error;
        // The plug-in stays loaded between tests, so it is linked in only the first time; the
        // store node below cannot be created without it.
        ASSERT_TRUE(wfhost::isPluginLoaded("meshRecordStore") ||
                    wfhost::loadLinkedPlugin("meshRecordStore", initializeStore, uninitializeStore, error))
            << error;
        wfhost::resetScene();
        ASSERT_TRUE(plug(create(kStoreType, "store1"), "record").setValue(value(record)));
        ASSERT_TRUE(MFileIO::saveAs(file.c_str())) << file;
        // Empties the scene, so a "store1" found after opening the file can only have come from
        // the file.
        ASSERT_TRUE(MFileIO::newFile());
    }
};

// One triangle whose coordinates are easily spoilt on the way through text: 0.1 and 1/3 need full
// precision, 1e-300 and 1e20 need exponents, and negative zero and infinity need care of their
// own. The nine numbers make three vertices, so 0 to 2 are the valid vertex indices.
MeshGeometry oddValues() {
    MeshGeometry record;
    record.patternCount = 1;
    const double inf = std::numeric_limits<double>::infinity();
    record.positions = {0.1, 1e-300, -0.0, 1e20, 1.0 / 3.0, inf, 0, 1, 0};
    record.triangles = {0, 1, 2};
    record.edges = {0, 1, 1, 2, 2, 0};
    record.triangleEdges = {0, 1, 2};
    record.triangleModes = {3};
    record.trianglePatterns = {0};
    // Filled in so that the tests can see the owners being left out of both forms.
    record.vertexOwners = {1, 1, 1};
    return record;
}

TEST_F(MeshDataFormsTest, ValuesComeBackBitForBitInBothFormsWithoutOwners) {
    const MObject written = value(oddValues());
    std::string typeName;
    std::string text;
    ASSERT_TRUE(wfhost::writeDataASCII(written, typeName, text));
    EXPECT_EQ(typeName, "wfMeshData");
    std::string error;
    // The written type name is handed back to the reader, as it is what selects the data type to
    // create.
    const MObject fromText = wfhost::readDataASCII(typeName, tokensOf(text), error);
    ASSERT_FALSE(fromText.isNull()) << error;
    std::string bytes;
    ASSERT_TRUE(wfhost::writeDataBinary(written, typeName, bytes));
    const MObject fromBytes = wfhost::readDataBinary(typeName, bytes, error);
    ASSERT_FALSE(fromBytes.isNull()) << error;
    for (const MObject& read : {fromText, fromBytes}) {
        const MeshGeometry& record = recordOf(read);
        // The size is settled first, so that the comparison below stays within the array.
        ASSERT_EQ(record.positions.size(), 9u);
        // Compares bytes because == holds 0.0 and -0.0 to be equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(record.positions.data(), oddValues().positions.data(), 9 * sizeof(double)), 0);
        EXPECT_TRUE(record.vertexOwners.empty());
    }
}

TEST_F(MeshDataFormsTest, ValuesComeBackBitForBitThroughSavedScenesInBothFormsWithoutOwners) {
    TempFolder folder;
    // The extension selects the form: "wfa" is the text form, which the damaged scenes below edit
    // as a string, and "wfb" the binary one.
    for (const char* sceneName : {"record.wfa", "record.wfb"}) {
        saveStore(oddValues(), folder / sceneName);
        ASSERT_TRUE(MFileIO::open((folder / sceneName).c_str())) << sceneName;
        const MObject store = wfhost::findNode("store1");
        ASSERT_FALSE(store.isNull()) << sceneName;
        const MeshGeometry& record = recordOf(plug(store, "record").asMObject());
        ASSERT_EQ(record.positions.size(), 9u) << sceneName;
        EXPECT_EQ(std::memcmp(record.positions.data(), oddValues().positions.data(), 9 * sizeof(double)), 0)
            << sceneName;
        EXPECT_EQ(record.triangles, oddValues().triangles) << sceneName;
        EXPECT_EQ(record.edges, oddValues().edges) << sceneName;
        EXPECT_TRUE(record.vertexOwners.empty()) << sceneName;
    }
}

// A saved scene whose record announces more positions than it holds, or names a vertex it lacks.
struct DamagedScene {
    const char* what;
    const char* written;
    const char* damaged;
};

// Inherits saveStore() and the message helpers from the fixture, and takes the damage to apply as
// its parameter.
class DamagedSceneTest : public MeshDataFormsTest, public ::testing::WithParamInterface<DamagedScene> {};

TEST_P(DamagedSceneTest, TheSceneIsRefusedWithAnError) {
    TempFolder folder;
    const std::string file = folder / "damaged.wfa";
    saveStore(oddValues(), file);
    std::string text = readBytes(file);
    const std::size_t place = text.find(GetParam().written);
    // If the text form changes and the pattern is no longer there, the test stops here and prints
    // the scene, rather than going on without any damage done.
    ASSERT_NE(place, std::string::npos) << text;
    text.replace(place, std::strlen(GetParam().written), GetParam().damaged);
    writeBytes(file, text);
    // Clears what saving may have logged, so an error found below belongs to the opening.
    wfhost::clearMessages();
    EXPECT_FALSE(MFileIO::open(file.c_str()));
    EXPECT_NE(messages(wfhost::Message::Kind::Error), "");
    // Refusal must also leave no half-read node behind.
    EXPECT_TRUE(wfhost::findNode("store1").isNull());
}

// The first case turns the count of 9 position numbers into 2147483647, the largest 32-bit int,
// with only nine numbers following. The second makes the triangle 0 1 2 name vertex 7 of three.
// The 6 after it, the length of the edge list, sets the triangle's vertices apart from its edges,
// which are also 0 1 2.
INSTANTIATE_TEST_SUITE_P(
    Scenes, DamagedSceneTest,
    ::testing::Values(DamagedScene{"countPastTheData", "\t9\n", "\t2147483647\n"},
                      DamagedScene{"vertexOutOfRange", "\t0 1 2 \n\t6", "\t0 1 7 \n\t6"}),
    [](const ::testing::TestParamInfo<DamagedScene>& info) { return std::string(info.param.what); });

TEST_F(MeshDataFormsTest, DamagedValuesAreRefusedWithAReason) {
    const MObject written = value(oddValues());
    std::string typeName;
    std::string bytes;
    ASSERT_TRUE(wfhost::writeDataBinary(written, typeName, bytes));
    std::string error;
    // Cuts the bytes at each possible length, from nothing at all to one byte short, so that a cut
    // inside a count, inside a number or between two arrays must be noticed alike.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        // Cleared in each round, or the reason given for an earlier length would satisfy the check
        // for this one.
        error.clear();
        EXPECT_TRUE(wfhost::readDataBinary(typeName, bytes.substr(0, length), error).isNull()) << length;
        EXPECT_FALSE(error.empty()) << length;
    }
    std::string text;
    ASSERT_TRUE(wfhost::writeDataASCII(written, typeName, text));
    // Skips the three characters of the old count line and puts the huge count in its place; the
    // part ahead of that line is joined on in the call below.
    const std::string huge = "\t2147483647\n" + text.substr(text.find("\t9\n") + 3);
    error.clear();
    EXPECT_TRUE(
        wfhost::readDataASCII(typeName, tokensOf(text.substr(0, text.find("\t9\n")) + huge), error).isNull());
    EXPECT_FALSE(error.empty());
    std::string outOfRange = text;
    outOfRange.replace(outOfRange.find("\t0 1 2 \n\t6"), 9, "\t0 1 7 \n\t6");
    error.clear();
    EXPECT_TRUE(wfhost::readDataASCII(typeName, tokensOf(outOfRange), error).isNull());
    EXPECT_FALSE(error.empty());
}

} // namespace
