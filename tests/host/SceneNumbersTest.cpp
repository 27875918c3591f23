/*
 * Opens small scene files and scripts whose numbers do not fit their attributes, and checks that
 * the host refuses them or cuts them to the attribute's type. TestScene serves as the fixture
 * unchanged: its SetUp gives each test a new scene and an empty log, which errors() reads
 * afterwards.
 */
#include "TestScene.h"

#include <maya/MFileIO.h>

#include <string>

namespace {

MString sceneFile(const std::string& name) {
    return (std::string(TEST_SCENE_FOLDER) + "/" + name).c_str();
}

using SceneNumbersTest = TestScene;

// Scene files whose numbers do not fit their attributes: each is refused with an error that names where.
TEST_F(SceneNumbersTest, NumbersThatAreNotFiniteOrOutOfRangeRefuseTheScene) {
    const struct {
        const char* file;
        std::string error;
    } cases[] = {
        {"nan-translate.wfa",
         "setAttr: 'nan' is not a value for '.tx'.\nnan-translate.wfa line 4: setAttr failed"},
        {"inf-time.wfa", "setAttr: 'inf' is not a value for '.i'.\ninf-time.wfa line 4: setAttr failed"},
        {"huge-time.wfb", "Cannot read the scene file \"" + std::string(sceneFile("huge-time.wfb").asChar()) +
                              "\": the value of \"c.input\" is not a finite number within its type's range"},
    };
    for (const auto& c : cases) {
        // SetUp empties the log only once for the whole test, so without this the text searched
        // and printed below would include the errors of earlier files.
        wfhost::clearMessages();
        EXPECT_FALSE(MFileIO::open(sceneFile(c.file))) << c.file;
        EXPECT_NE(errors().find(c.error), std::string::npos) << c.file << ":\n" << errors();
        EXPECT_TRUE(wfhost::findNode("t").isNull() && wfhost::findNode("c").isNull())
            << c.file << ": nothing is left half loaded";
    }
}

TEST_F(SceneNumbersTest, BothFormsConvertAShortAsSetAttrDoes) {
    for (const char* file : {"short-half.wfa", "short-half.wfb"}) {
        ASSERT_TRUE(MFileIO::open(sceneFile(file))) << file << "\n" << errors();
        // Read as a double, so that a fraction the plug had kept would show.
        EXPECT_EQ(plug(wfhost::findNode("t"), "nodeState").asDouble(), 2.0) << file;
    }
    // 3.75 becomes 3, so the fraction is dropped rather than rounded, while 40000 exceeds a
    // short's 32767 and is refused.
    ASSERT_TRUE(run("setAttr t.nds 3.75"));
    EXPECT_EQ(plug(wfhost::findNode("t"), "nodeState").asShort(), 3);
    EXPECT_FALSE(run("setAttr t.nds 40000")) << "beyond a short";
}

} // namespace
