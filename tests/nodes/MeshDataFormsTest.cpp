#include "PluginScene.h"

#include "geometry/wfMeshData.h"

#include <maya/MArgList.h>
#include <maya/MFnPluginData.h>

#include <wfhost/DataForms.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

namespace {

class MeshDataFormsTest : public PluginScene {
protected:
    // A new wfMeshData value of the plug-in holding the record.
    static MObject value(const MeshGeometry& record) {
        MFnPluginData fn;
        const MObject data = fn.create(wfMeshData::id);
        *static_cast<wfMeshData*>(fn.data())->geometry = record;
        return data;
    }
    static const MeshGeometry& recordOf(const MObject& data) {
        return *static_cast<const wfMeshData*>(MFnPluginData(data).constData())->geometry;
    }
    static MArgList tokensOf(const std::string& text) {
        MArgList tokens;
        std::istringstream in(text);
        for (std::string token; in >> token;) {
            tokens.addArg(MString(token.c_str()));
        }
        return tokens;
    }
};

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
    const MObject fromText = wfhost::readDataASCII(typeName, tokensOf(text), error);
    ASSERT_FALSE(fromText.isNull()) << error;
    std::string bytes;
    ASSERT_TRUE(wfhost::writeDataBinary(written, typeName, bytes));
    const MObject fromBytes = wfhost::readDataBinary(typeName, bytes, error);
    ASSERT_FALSE(fromBytes.isNull()) << error;
    for (const MObject& read : {fromText, fromBytes}) {
        const MeshGeometry& record = recordOf(read);
        ASSERT_EQ(record.positions.size(), 9u);
        EXPECT_EQ(std::memcmp(record.positions.data(), oddValues().positions.data(), 9 * sizeof(double)), 0);
        EXPECT_TRUE(record.vertexOwners.empty());
    }
}

TEST_F(MeshDataFormsTest, DamagedValuesAreRefusedWithAReason) {
    const MObject written = value(oddValues());
    std::string typeName;
    std::string bytes;
    ASSERT_TRUE(wfhost::writeDataBinary(written, typeName, bytes));
    std::string error;
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        error.clear();
        EXPECT_TRUE(wfhost::readDataBinary(typeName, bytes.substr(0, length), error).isNull()) << length;
        EXPECT_FALSE(error.empty()) << length;
    }
    std::string text;
    ASSERT_TRUE(wfhost::writeDataASCII(written, typeName, text));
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
