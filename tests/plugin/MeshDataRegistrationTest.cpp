/*
 * Checks that the plug-in's mesh data type can be created by its id while the plug-in is loaded,
 * and no longer once it is unloaded.
 */
#include <maya/MFnPluginData.h>

#include <wfhost/HostControl.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MeshDataRegistrationTest, TheMeshDataTypeComesAndGoesWithThePlugIn) {
    wfhost::resetScene();
    std::string error;
    ASSERT_TRUE(wfhost::loadPlugin(WEFTRIX_PLUGIN_PATH, error)) << error;
    MStatus status;
    {
        // The value goes before the plug-in that made it.
        MFnPluginData fn;
        fn.create(MTypeId(0xF1000), &status);
        ASSERT_TRUE(status);
        EXPECT_EQ(fn.data()->name(), MString("wfMeshData"));
        EXPECT_EQ(fn.typeId(), MTypeId(0xF1000));
    }
    ASSERT_TRUE(wfhost::unloadPlugin("weftrix", error)) << error;
    // The id that worked above must now be refused, so the type was removed.
    MFnPluginData().create(MTypeId(0xF1000), &status);
    EXPECT_FALSE(status);
}

} // namespace
