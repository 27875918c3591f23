// The mesh mixer node in a scene: its attributes, weights aliased on attributes the scene adds, and saving.
#include "PluginScene.h"
#include "TempFolder.h"

#include <maya/MFileIO.h>
#include <maya/MFnDoubleArrayData.h>

#include <wfhost/HostControl.h>

namespace {

// Each vertex differs between the two inputs in one coordinate, a different one for each: x by 4,
// y by 4 and z by 8. A share of 0.75 therefore gives (3, 0, 0), (1, 3, 0) and (0, 1, 6).
const std::vector<MPoint> kFirstPoints{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
const std::vector<MPoint> kSecondPoints{{4, 0, 0}, {1, 4, 0}, {0, 1, 8}};

class MeshMixerTest : public PluginScene {
protected:
    // "mixer1" blending two triangles, with weights on attributes added to it and aliased "weight1" and
    // "weight2", as a scene's scripts give them.
    static MObject weightedMixer(double first, double second) {
        const MObject mixer = create("wfMeshMixer", "mixer1");
        const MObject shapes[] = {meshShape(makeMesh(kFirstPoints, {{0, 1, 2}}), "firstShape"),
                                  meshShape(makeMesh(kSecondPoints, {{0, 1, 2}}), "secondShape")};
        EXPECT_TRUE(wfhost::connectPlugs(plug(shapes[0], "outMesh"), plug(mixer, "inMesh1")));
        EXPECT_TRUE(wfhost::connectPlugs(plug(shapes[1], "outMesh"), plug(mixer, "inMesh2")));
        // The weights are the default values of the added attributes, so nothing has to be set on
        // them. The script addresses the node by name, which is why the mixer must be called
        // "mixer1" and be the only one of that name in the scene.
        const std::string script = "addAttr -ln \"blendA\" -sn \"bla\" -at double -dv " +
                                   std::to_string(first) + " mixer1; addAttr -ln \"blendB\" -sn \"blb\" " +
                                   "-at double -dv " + std::to_string(second) +
                                   " mixer1; aliasAttr \"weight1\" \"mixer1.blendA\"; aliasAttr \"weight2\" "
                                   "\"mixer1.blendB\";";
        EXPECT_TRUE(MGlobal::executeCommand(script.c_str()));
        return mixer;
    }
    static std::vector<MPoint> outputPoints(const MObject& mixer) {
        MPointArray points;
        // Reading the output plug makes the node evaluate, so this gives the blend for the weights
        // of the moment.
        MFnMesh(plug(mixer, "outMesh").asMObject()).getPoints(points);
        return std::vector<MPoint>(points.begin(), points.end());
    }
    // Each vertex (first + share × (second - first)) of the two inputs.
    static void expectBlend(const std::vector<MPoint>& actual, double share) {
        // Guards the indexing below, and fails the test if the output is empty, where the loop
        // alone would compare nothing.
        ASSERT_EQ(actual.size(), kFirstPoints.size());
        for (std::size_t k = 0; k < actual.size(); ++k) {
            expectNear(actual[k], kFirstPoints[k] * (1 - share) + kSecondPoints[k] * share);
        }
    }
};

TEST_F(MeshMixerTest, AliasedWeightsOneAndThreeGiveAQuarterOfTheFirstAndWriteBothMapsBack) {
    const MObject mixer = weightedMixer(1, 3);
    // The weights are taken relative to their sum: the second mesh has 3 / (1 + 3) = 0.75 and the
    // first the remaining quarter.
    expectBlend(outputPoints(mixer), 0.75);
    for (const char* map : {"weightMap1", "weightMap2"}) {
        // No map was set on the node, yet each one reads back with an entry of 1 for each of the
        // three vertices.
        EXPECT_EQ(MFnDoubleArrayData(plug(mixer, map).asMObject()).array(), MDoubleArray(3, 1.0)) << map;
    }
    EXPECT_EQ(messages(wfhost::Message::Kind::Error), "");
}

TEST_F(MeshMixerTest, ChangingAnAliasedWeightBlendsAgain) {
    const MObject mixer = weightedMixer(1, 3);
    expectBlend(outputPoints(mixer), 0.75);
    ASSERT_TRUE(MGlobal::executeCommand("setAttr \"mixer1.weight2\" 1"));
    // The weights are now 1 and 1, so each mesh has half.
    expectBlend(outputPoints(mixer), 0.5);
    // Sets the attribute under its own name this time; it is the one "weight1" stands for. With
    // weights 0 and 1 the output is the second mesh.
    ASSERT_TRUE(plug(mixer, "blendA").setValue(0.0));
    expectBlend(outputPoints(mixer), 1.0);
}

TEST_F(MeshMixerTest, AWeightedSceneOpensWithTheSameOutputInBothForms) {
    TempFolder folder;
    for (const char* sceneName : {"mixer.wfa", "mixer.wfb"}) {
        // The second round builds nodes of the same names, so those of the first must be gone.
        wfhost::resetScene();
        const std::vector<MPoint> saved = outputPoints(weightedMixer(1, 3));
        const MString scene((folder / sceneName).c_str());
        ASSERT_TRUE(MFileIO::saveAs(scene)) << sceneName;
        ASSERT_TRUE(MFileIO::newFile());
        ASSERT_TRUE(MFileIO::open(scene)) << sceneName << messages(wfhost::Message::Kind::Error);
        const MObject opened = wfhost::findNode("mixer1");
        ASSERT_FALSE(opened.isNull()) << sceneName;
        // Compares exactly, with no tolerance: the reopened scene must compute the very points it
        // gave before saving.
        EXPECT_EQ(outputPoints(opened), saved) << sceneName;
        // Goes through the alias, so it also shows that the alias came back with the file and
        // still drives the blend.
        ASSERT_TRUE(MGlobal::executeCommand("setAttr \"mixer1.weight2\" 1"));
        expectBlend(outputPoints(opened), 0.5);
    }
}

// A connected mesh alone does not take part in the blend. Without a weight the output stays at its
// null value, and this is not reported as an error.
TEST_F(MeshMixerTest, WithoutWeightAliasesTheOutputKeepsItsValue) {
    const MObject mixer = create("wfMeshMixer", "mixer1");
    const MObject shape = meshShape(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}));
    ASSERT_TRUE(wfhost::connectPlugs(plug(shape, "outMesh"), plug(mixer, "inMesh1")));
    EXPECT_TRUE(plug(mixer, "outMesh").asMObject().isNull());
    EXPECT_TRUE(plug(mixer, "weightMap1").asMObject().isNull())
        << "no input takes part, so no map is repaired";
    EXPECT_EQ(messages(wfhost::Message::Kind::Error), "");
}

TEST_F(MeshMixerTest, ItsAttributesComeInPairsPerInput) {
    const MObject mixer = create("wfMeshMixer");
    MFnDependencyNode fn(mixer);
    for (int i = 1; i <= 5; ++i) {
        const std::string number = std::to_string(i);
        // Looks the attributes up by their short names, "in1" to "in5" and "wmap1" to "wmap5",
        // while the other tests use the long ones.
        EXPECT_FALSE(fn.findPlug(("in" + number).c_str(), true).isNull()) << i;
        EXPECT_FALSE(fn.findPlug(("wmap" + number).c_str(), true).isNull()) << i;
    }
}

} // namespace
