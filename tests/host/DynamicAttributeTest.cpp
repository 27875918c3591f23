/*
 * Adds attributes to single nodes, by script and through the function sets, and checks that they
 * can be set, read, aliased and saved, or are refused with an exact message. The fixture gives
 * each test a scene folder and removes it afterwards. The parameterized tests save and reopen with
 * both scene file extensions, so one body covers both forms.
 */
#include "TestScene.h"

#include <maya/MFileIO.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// Each test gets a folder of its own for its scene files.
class DynamicAttributeTest : public TestScene {
protected:
    void SetUp() override {
        TestScene::SetUp();
        // The process id keeps parallel runs apart and the test name keeps tests within one run
        // apart.
        folder = std::filesystem::temp_directory_path() /
                 ("weftrix-dynamic-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The name of a parameterized test contains a slash, as in "Test/0", which turns the path
        // into nested folders. Creating a single level would fail there.
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // The temporary string lives until the returned MString has been built from its characters.
    MString scene(const std::string& name) const { return (folder / name).string().c_str(); }

    std::filesystem::path folder;
};

TEST_F(DynamicAttributeTest, AddAttrGivesOneNodeAnAttributeThatPlugsAndAliasesReach) {
    // The first addAttr names no node and so goes to b, created last; the second names a. Each
    // node must then lack what the other got.
    ASSERT_TRUE(run("createNode testScale -n a; createNode testScale -n b; "
                    "addAttr -ln \"weight\" -sn \"wt\" -at double -dv 0.25; addAttr -ln mix -at double a"))
        << errors();
    // The value is read by short name and comes from the default, since nothing has set it yet.
    // Further down it is set by long name and read through the alias, so all three names must
    // reach the same plug.
    EXPECT_DOUBLE_EQ(plug(wfhost::findNode("b"), "wt").asDouble(), 0.25);
    EXPECT_TRUE(plug(wfhost::findNode("a"), "weight").isNull()) << "the node created last took it";
    EXPECT_FALSE(plug(wfhost::findNode("a"), "mix").isNull());
    ASSERT_TRUE(run("setAttr b.weight 0.75; aliasAttr \"cotton\" b.weight")) << errors();
    EXPECT_DOUBLE_EQ(plug(wfhost::findNode("b"), "cotton").asDouble(), 0.75);
    EXPECT_DOUBLE_EQ(plug(wfhost::findNode("b"), "output").asDouble(), 2.0)
        << "the type's attributes still work";

    // These cases rely on b as the script above left it: "input" clashes with a name of the type
    // and "wt" with the short name added before. The last two fail on the type and on the default
    // value instead.
    const struct {
        const char* script;
        const char* error;
    } refused[] = {
        {"addAttr -ln input -at double b", "addAttr: 'b' cannot take the attribute 'input'.\n"},
        {"addAttr -ln other -sn wt -at double b", "addAttr: 'b' cannot take the attribute 'other'.\n"},
        {"addAttr -ln other -at float b", "addAttr: Unknown attribute type 'float'.\n"},
        {"addAttr -ln other -at double -dv nan b",
         "addAttr: The default value 'nan' is not a finite number.\n"},
    };
    for (const auto& c : refused) {
        // Clearing first leaves one script's errors in the log: the command's own line, then the
        // line that tells where the script stopped.
        wfhost::clearMessages();
        EXPECT_FALSE(run(c.script)) << c.script;
        EXPECT_EQ(errors(), std::string(c.error) + "line 1: addAttr failed\n");
    }
}

// The parameter is the extension of the scene file, which picks the form to write and read.
class DynamicAttributeFormsTest : public DynamicAttributeTest,
                                  public ::testing::WithParamInterface<const char*> {};

TEST_P(DynamicAttributeFormsTest, ScenesKeepAddedAttributesTheirValuesAndAliases) {
    // w0 keeps its default of 0.5 and is never set, while w1 has no stated default and is set to
    // 2. A file that kept only set values or only defaults would lose one of them.
    ASSERT_TRUE(run("createNode testScale -n mixer; addAttr -ln w0 -at double -dv 0.5; "
                    "addAttr -ln w1 -at double; setAttr mixer.w1 2; aliasAttr front mixer.w1"))
        << errors();
    const MString file = scene(std::string("scene") + GetParam());
    ASSERT_TRUE(MFileIO::saveAs(file)) << errors();
    ASSERT_TRUE(MFileIO::open(file)) << errors();
    // Opening replaces the scene, so the node has to be found again by name.
    const MObject mixer = wfhost::findNode("mixer");
    EXPECT_DOUBLE_EQ(plug(mixer, "w0").asDouble(), 0.5);
    EXPECT_DOUBLE_EQ(plug(mixer, "front").asDouble(), 2.0);
    // A fresh testScale gives the type's own count, so the check holds when the type gains
    // attributes. The 2 stands for w0 and w1; the alias is a name, not an attribute.
    EXPECT_EQ(MFnDependencyNode(mixer).attributeCount(),
              MFnDependencyNode(create("testScale")).attributeCount() + 2);
}

TEST_P(DynamicAttributeFormsTest, AnAddedAttributeWithoutASavedFormFailsTheSave) {
    const MObject node = create("testScale", "holder");
    MFnTypedAttribute typed;
    // Adding a string attribute succeeds; it is the later save that has to refuse it.
    ASSERT_TRUE(MFnDependencyNode(node).addAttribute(typed.create("note", "nt", MFnData::kString)));
    const MString file = scene(std::string("scene") + GetParam());
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the save. Finding it unchanged below proves that a failed save leaves the existing
    // file alone.
    std::ofstream(file.asChar()) << "kept";
    EXPECT_FALSE(MFileIO::saveAs(file));
    EXPECT_EQ(errors(), "Cannot save the scene file \"" + std::string(file.asChar()) +
                            "\": the attribute 'holder.note' added to its node has no saved form.\n");
    std::ifstream in(file.asChar());
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "kept");
}

INSTANTIATE_TEST_SUITE_P(BothForms, DynamicAttributeFormsTest, ::testing::Values(".wfa", ".wfb"));

TEST_F(DynamicAttributeTest, AnAttributeJoinsOneNodeOnlyOnce) {
    const MObject first = create("testScale");
    const MObject second = create("testScale");
    MFnNumericAttribute numeric;
    const MObject attribute = numeric.create("extra", "ex", MFnNumericData::kDouble, 1.0);
    EXPECT_TRUE(MFnDependencyNode(first).addAttribute(attribute));
    // The second node has no "extra" of its own, so the refusal comes from the attribute object
    // already belonging to the first node.
    EXPECT_FALSE(MFnDependencyNode(second).addAttribute(attribute));
    EXPECT_FALSE(MFnDependencyNode(first).addAttribute(numeric.create("in", "i2", MFnNumericData::kDouble)))
        << "the long name is the type's";
}

} // namespace
