#include "PluginScene.h"

#include <wfhost/HostControl.h>

namespace {

class MeshMixerTest : public PluginScene {};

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
        EXPECT_FALSE(fn.findPlug(("in" + number).c_str(), true).isNull()) << i;
        EXPECT_FALSE(fn.findPlug(("wmap" + number).c_str(), true).isNull()) << i;
    }
}

} // namespace
