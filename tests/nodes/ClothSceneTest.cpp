/*
 * Writes one cloth to a scene file, empties the scene, opens the file and compares the values read
 * back with those set, once for each of two file names. The node is reached by type and attribute
 * names alone, without the cloth's headers, so the test depends on the loaded plug-in and not on
 * types compiled into the program.
 */
#include "TempFolder.h"

#include <maya/MDoubleArray.h>
#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnDoubleArrayData.h>
#include <maya/MPlug.h>

#include <wfhost/HostControl.h>

#include <gtest/gtest.h>

namespace {

// The plug-in as the host loads it: a cloth's maps and settings come back from a saved scene, in both forms.
TEST(ClothSceneTest, AClothWithMapsSurvivesSaveAndOpen) {
    std::string error;
    ASSERT_TRUE(wfhost::isPluginLoaded("weftrix") || wfhost::loadPlugin(WEFTRIX_PLUGIN_PATH, error)) << error;
    TempFolder folder;
    for (const char* sceneName : {"cloth.wfa", "cloth.wfb"}) {
        wfhost::resetScene();
        MFnDependencyNode fn;
        const MObject cloth = fn.create("wfClothShape", "shirtShape");
        ASSERT_FALSE(cloth.isNull());
        // The name is kept because the handle to the node is of no use once the scene has been
        // replaced.
        const MString name = fn.name();
        MDoubleArray density;
        // 1e-300 would become 0 in a float, so the exact comparison shows that full doubles are
        // kept.
        for (const double value : {0.5, 1.25, 1e-300}) {
            density.append(value);
        }
        ASSERT_TRUE(fn.findPlug("densityMap").setValue(MFnDoubleArrayData().create(density)));
        ASSERT_TRUE(fn.findPlug("wrinkleMap").setValue(MFnDoubleArrayData().create(MDoubleArray(3, 0.5))));
        ASSERT_TRUE(fn.findPlug("bendYield").setValue(45.0));
        // In a text form that wrote them unescaped, the quotes would end the string early and the
        // semicolon the statement.
        ASSERT_TRUE(fn.findPlug("cacheName").setValue(MString("a \"quoted\"; name")));
        const MString scene((folder / sceneName).c_str());
        ASSERT_TRUE(MFileIO::saveAs(scene)) << sceneName;
        ASSERT_TRUE(MFileIO::newFile());
        ASSERT_TRUE(MFileIO::open(scene)) << sceneName;
        const MFnDependencyNode opened(wfhost::findNode(name.asChar()));
        EXPECT_EQ(MFnDoubleArrayData(opened.findPlug("densityMap").asMObject()).array(), density)
            << sceneName;
        EXPECT_EQ(MFnDoubleArrayData(opened.findPlug("wrinkleMap").asMObject()).array(),
                  MDoubleArray(3, 0.5));
        EXPECT_EQ(opened.findPlug("bendYield").asDouble(), 45.0) << sceneName;
        MString cacheName;
        opened.findPlug("cacheName").getValue(cacheName);
        EXPECT_EQ(cacheName, "a \"quoted\"; name") << sceneName;
    }
}

} // namespace
