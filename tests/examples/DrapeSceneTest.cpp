// The drape example that the benchmark runs: its sheet and sphere, and the lines the benchmark rewrites.
#include "PluginOnce.h"

#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnMesh.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>
#include <maya/MPointArray.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Opens the scene afresh for each test, because a test may change the sheet's subdivisions, and
// empties the host afterwards. The plug-in is loaded once for the suite.
class DrapeSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadPluginOnce(); }
    void SetUp() override { ASSERT_TRUE(MFileIO::open(DRAPE_SCENE_PATH)); }
    void TearDown() override { wfhost::resetScene(); }

    static MPointArray worldPoints(const char* shape) {
        const MPlug world =
            MFnDependencyNode(wfhost::findNode(shape)).findPlug("worldMesh").elementByLogicalIndex(0);
        MPointArray points;
        MFnMesh(world.asMObject()).getPoints(points, MSpace::kWorld);
        return points;
    }
};

TEST_F(DrapeSceneTest, TheSheetStartsFlatAt150CmAboveTheSphereAtEitherSize) {
    for (const int side : {50, 100}) {
        SCOPED_TRACE(side);
        // A side of n points has n - 1 subdivisions: 49 give 50 x 50 = 2500 points, 99 give 10000.
        const MString subdivisions = MString(std::to_string(side - 1).c_str());
        ASSERT_TRUE(MGlobal::executeCommand("setAttr sheetPoly.sw " + subdivisions +
                                            "; setAttr sheetPoly.sh " + subdivisions));
        const MPointArray sheet = worldPoints("sheetSourceShape");
        ASSERT_EQ(sheet.length(), static_cast<unsigned>(side * side));
        double widest = 0.0;
        for (unsigned i = 0; i < sheet.length(); ++i) {
            EXPECT_EQ(sheet[i].y, 150.0) << i;
            widest = std::max({widest, std::fabs(sheet[i].x), std::fabs(sheet[i].z)});
        }
        // The widest value is a distance from the centre, so 100 cm here means 200 cm from edge to
        // edge.
        EXPECT_DOUBLE_EQ(widest, 100.0) << "2 m across";
    }
    const MPointArray sphere = worldPoints("sphereShape");
    // 15 rings of 32 points and the two poles, 482 in all.
    EXPECT_EQ(sphere.length(), 32u * 15u + 2u);
    for (unsigned i = 0; i < sphere.length(); ++i) {
        // The length of a point's vector is its distance from the origin, so this checks both the
        // radius of 60 and that the sphere is centred there.
        EXPECT_NEAR(MVector(sphere[i]).length(), 60.0, 1e-12) << i;
    }
}

// bench/drape_scene sizes the sheet and switches self-collision by rewriting these very lines.
TEST_F(DrapeSceneTest, HoldsTheLinesTheBenchmarkRewrites) {
    std::ifstream file(DRAPE_SCENE_PATH);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The text is searched as it stands in the file, spacing included, so rewriting a line in
    // another form fails here even when its value is the same.
    for (const char* line : {"setAttr \".sw\" 49;", "setAttr \".sh\" 49;", "setAttr \".self\" no;"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    // Starts at 0 so that a query that fills in nothing cannot pass for 5.
    int steps = 0;
    ASSERT_TRUE(MGlobal::executeCommand("getAttr solverShape.frameSamples", steps));
    EXPECT_EQ(steps, 5);
}

} // namespace
