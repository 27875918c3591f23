/*
 * Saves scenes to disk, opens them again and compares graph, values and file text, then does the
 * same with files and saves that must fail. Most tests build their scene by running script text,
 * go through MFileIO or the file command, and look at the result through plugs, getAttr or the raw
 * file. The fixture gives each test an empty folder, so a directory listing also shows whether a
 * failed save left anything behind. Messages gather in a shared log, which has to be cleared where
 * a check must see just the errors of one step.
 */
#include "TestScene.h"

#include <maya/MAnimControl.h>
#include <maya/MFileIO.h>
#include <maya/MPlugArray.h>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using ::testing::HasSubstr;

// Each test gets a folder of its own for its scene files.
class SceneFileTest : public TestScene {
protected:
    void SetUp() override {
        TestScene::SetUp();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps runs at the same time apart, and the test name keeps the tests of
        // one run apart.
        folder_ = std::filesystem::temp_directory_path() /
                  ("weftrix-scene-" + std::to_string(::getpid()) + "-" + test->name());
        // A folder left under the same name would spoil the checks that list its files.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string path(const char* name) const { return (folder_ / name).string(); }
    MString scene(const char* name) const { return MString(path(name).c_str()); }
    // The whole file as one string. A file that cannot be opened gives an empty string rather than
    // a failure.
    static std::string contents(const std::string& file) {
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory is iterated in no specified order, so the names are sorted before they are
        // compared with a list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder_;
};

// A graph with a value of every kind the host saves, connections into array elements made out of index
// order, a DAG parent made after its child, an alias, and outputs of every node evaluated.
const char* const kBuildScript = R"(
    currentUnit -l mm -a deg -t pal;
    createNode transform -n "rig";
    createNode testStore -n "store";
        setAttr ".lb" -type "string" "a \"quoted\"\tlabel";
        setAttr ".len" 25.4; setAttr ".ang" 33.3; setAttr ".dl" 7.5; setAttr ".md" 2; setAttr ".fl" yes;
        setAttr ".ofs" -type "double3" 0.1 0.2 0.3;
        setAttr -s 4 ".w[0:2]" 1 2 3; setAttr ".w[7]" 0;
        setAttr ".it[2].inm" -type "string" "two"; setAttr ".it[2].ic" 2; setAttr ".it[5].ic" 0;
        setAttr ".tf" -type "matrix" 1 0 0 0 0 1 0 0 0 0 1 0 0.5 -6 7 1;
        setAttr ".pl" -type "testPayload" 3 0.1 0.25 1e-300;
    createNode testScale -n "scale";
        setAttr ".f" 3.7;
    createNode testSum -n "sum";
    createNode testLag -n "lag" -p "rig";
    createNode transform -n "later";
    parent rig later;
    aliasAttr "first" "sum.values[0]";
    setAttr "sum.first" 1;
    connectAttr time1.outTime scale.time;
    connectAttr scale.output sum.values[3];
    connectAttr -na store.doubled sum.values;
    connectAttr store.total sum.values[0];
    connectAttr scale.output lag.source;
    currentTime 5;
)";

// The last path holds because the script parents rig under later after lag was made below rig.
const char* const kOutputs[] = {"scale.output",  "sum.sum",      "sum.count", "store.total",
                                "store.doubled", "lag.previous", "lag.echo",  "later|rig|lag.worldMatrix[0]"};

// The values as text, in the order of kOutputs, so two results can be compared entry by entry. A
// failed getAttr is reported but still adds an entry, which keeps the positions aligned.
std::vector<std::string> evaluatedOutputs() {
    std::vector<std::string> values;
    for (const char* output : kOutputs) {
        MString value;
        EXPECT_TRUE(MGlobal::executeCommand(MString("getAttr ") + output, value)) << output;
        values.push_back(value.asChar());
    }
    return values;
}

TEST_F(SceneFileTest, ASavedSceneOpensAsTheSameGraphWithTheSameValues) {
    ASSERT_TRUE(run(kBuildScript)) << errors();
    const auto before = evaluatedOutputs();
    ASSERT_TRUE(MFileIO::saveAs(scene("first.wfa")));
    EXPECT_EQ(MFileIO::currentFile(), MString(path("first.wfa").c_str()));
    const std::string saved = contents(path("first.wfa"));

    // Moves the units away from the script's millimetres and PAL, so finding PAL after the open
    // shows that the file brought it.
    MTime::setUIUnit(MTime::kFilm);
    MDistance::setUIUnit(MDistance::kCentimeters);
    ASSERT_TRUE(MFileIO::newFile());
    EXPECT_TRUE(wfhost::findNode("store").isNull());
    ASSERT_TRUE(MFileIO::open(scene("first.wfa"))) << errors();
    EXPECT_EQ(MTime::uiUnit(), MTime::kPALFrame) << "the scene's units come with it";
    EXPECT_EQ(evaluatedOutputs(), before);
    ASSERT_TRUE(MFileIO::saveAs(scene("second.wfa")));
    // Comparing the whole text also covers what the outputs do not show, such as the order of
    // nodes and connections.
    EXPECT_EQ(contents(path("second.wfa")), saved) << "the same graph is saved the same way";

    EXPECT_THAT(saved, HasSubstr("requires \"host_test_plugin\" \"1.0\";\n"));
    // The parent is written before its child, though the script made rig first: rig's line names
    // later as its parent, which must exist by then.
    EXPECT_THAT(
        saved,
        HasSubstr("createNode transform -n \"later\";\ncreateNode transform -n \"rig\" -p \"later\";"));
    // Indices 0 to 2 form one run and 7 stands apart, so they take two statements. The 4 after -s
    // counts the elements of both.
    EXPECT_THAT(saved, HasSubstr("\tsetAttr -s 4 \".w[0:2]\" 1 2 3;\n\tsetAttr \".w[7]\" 0;\n"));
    EXPECT_THAT(saved, HasSubstr("\tsetAttr \".ofs\" -type \"double3\" 0.1 0.2 0.3;\n"));
    EXPECT_THAT(saved, HasSubstr("\tsetAttr \".pl\" -type \"testPayload\" 3 0.1"));
    EXPECT_THAT(saved, HasSubstr("\taliasAttr \"first\" \".v[0]\";\n"));
    // The connection made with -na landed on values[1], between index 0, set through the alias,
    // and index 3, already connected. The file names that index outright, so opening it does not
    // depend on what is free at that moment.
    EXPECT_THAT(saved,
                HasSubstr("connectAttr \"scale.out\" \"sum.v[3]\";\nconnectAttr \"store.db\" \"sum.v[1]\";"));
    MPlugArray sources;
    // Asks for the plugs that scale.output feeds, which are sum.values[3] and then lag.source.
    plug(wfhost::findNode("scale"), "output").connectedTo(sources, false, true);
    ASSERT_EQ(sources.length(), 2u);
    EXPECT_EQ(sources[1].name(), MString("lag.source")) << "connections keep the order they were made in";
}

TEST_F(SceneFileTest, ValuesComeBackExactlyWhateverTheUnits) {
    ASSERT_TRUE(run("createNode testStore -n s; setAttr s.ang 0.1; setAttr s.len 0.3; setAttr s.dl 0.3"));
    const MObject store = wfhost::findNode("s");
    // Read as plug values before the units change, so they can be compared with the loaded ones
    // whatever unit the file was written in.
    const double angle = plug(store, "angle").asDouble();
    const double length = plug(store, "length").asDouble();
    const MTime delay = plug(store, "delay").asMTime();
    ASSERT_TRUE(run("currentUnit -l in -a rad -t ntsc"));
    ASSERT_TRUE(MFileIO::saveAs(scene("units.wfa")));
    ASSERT_TRUE(MFileIO::open(scene("units.wfa")));
    const MObject loaded = wfhost::findNode("s");
    // Compared without a tolerance: a last digit lost in converting or printing would let values
    // drift a little with each save and open.
    EXPECT_EQ(plug(loaded, "angle").asDouble(), angle);
    EXPECT_EQ(plug(loaded, "length").asDouble(), length);
    EXPECT_EQ(plug(loaded, "delay").asMTime(), delay);
}

TEST_F(SceneFileTest, DataTokensReachTheirReaderAsWritten) {
    // -0.0, 1e-300 and 1/3 as the payload writes them.
    ASSERT_TRUE(run("createNode testStore -n s; setAttr s.pl -type \"testPayload\" 3 -0 "
                    "1e-300 0.33333333333333331"))
        << errors();
    ASSERT_TRUE(MFileIO::saveAs(scene("first.wfa")));
    // The tokens are picked for what a careless number format loses: the sign of zero, a very
    // small exponent and the 17 digits that 1/3 needs to come back as the same double.
    const std::string saved = contents(path("first.wfa"));
    EXPECT_THAT(saved, HasSubstr("-type \"testPayload\" 3 -0 1e-300 0.33333333333333331;"));
    ASSERT_TRUE(MFileIO::open(scene("first.wfa"))) << errors();
    ASSERT_TRUE(MFileIO::saveAs(scene("second.wfa")));
    EXPECT_EQ(contents(path("second.wfa")), saved);
}

TEST_F(SceneFileTest, ABinarySaveOfADataValueWithoutABinaryFormFailsAndLeavesTheFile) {
    ASSERT_TRUE(run("createNode testStore -n s; setAttr s.pl -type \"testPayload\" 1 2")) << errors();
    // An older file under the target name, so the test can tell whether a failed save touched it.
    std::ofstream(path("scene.wfb")) << "kept";
    EXPECT_FALSE(MFileIO::saveAs(scene("scene.wfb")));
    // Compares the whole log, so the failed save must report this one error and no other.
    EXPECT_EQ(errors(), "Cannot save the scene file \"" + path("scene.wfb") +
                            "\": the value of 's.payload' has no binary form.\n");
    EXPECT_EQ(contents(path("scene.wfb")), "kept");
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"scene.wfb"}) << "no file is left behind";
}

TEST_F(SceneFileTest, ABadLineStopsTheLoadWithItsLineNumberAndLeavesAnEmptyScene) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"createNode testScale -n \"a\";\nsetAttr \".nosuch\" 1;\ncreateNode testScale -n \"b\";",
         "bad.wfa line 2: setAttr failed"},
        {"createNode testScale -n \"a\";\n\n  connectAttr \"a.output\"\n \"nosuch.input\";",
         "bad.wfa line 3:"},
        {"createNode testScale -n \"a\"; createNode noSuchType;", "Unknown object type: noSuchType"},
        {"// a comment\ncreateNode testScale -n \"a\";\nsetAttr \".in\" \"unterminated;\n",
         "bad.wfa line 3: unterminated string"},
        {"createNode testScale -n \"a\";\nbogusCommand 1;", "Cannot find procedure \"bogusCommand\""},
        {"createNode testScale -n \"a\";\nrequires \"noSuchPlugin\";", "bad.wfa line 2: requires failed"},
        {"currentUnit -l m -t pal;\ncreateNode testScale -n \"a\" -p \"a\";", "No object matches name: a"},
    };
    for (const Case& badScene : cases) {
        // Gives the scene a name before each bad open, so an empty name afterwards is the work of
        // the failed open.
        ASSERT_TRUE(MFileIO::saveAs(scene("good.wfa")));
        wfhost::clearMessages();
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before the open below.
        std::ofstream(path("bad.wfa")) << badScene.text;
        EXPECT_FALSE(MFileIO::open(scene("bad.wfa"))) << badScene.text;
        EXPECT_THAT(errors(), HasSubstr(badScene.error)) << badScene.text;
        EXPECT_THAT(errors(), HasSubstr("was not opened"));
        EXPECT_TRUE(wfhost::findNode("a").isNull()) << "nothing of a failed open stays";
        EXPECT_FALSE(wfhost::findNode("time1").isNull());
        EXPECT_EQ(MFileIO::currentFile(), MString()) << "the failed file is not the scene's name";
        EXPECT_EQ(MTime::uiUnit(), MTime::kFilm) << "the units are put back";
        EXPECT_EQ(MDistance::uiUnit(), MDistance::kCentimeters);
    }
}

TEST_F(SceneFileTest, AGoodFileIsNeverReplacedByAFailedOneOrByHalfOfOne) {
    ASSERT_TRUE(run("createNode testScale -n keep; setAttr keep.input 3"));
    // Renames the scene first, as the save that follows writes to the scene's current name.
    ASSERT_TRUE(run("file -rn \"" + path("scene.wfa") + "\"; file -s"));
    const std::string good = contents(path("scene.wfa"));
    EXPECT_THAT(good, HasSubstr("createNode testScale -n \"keep\";\n\tsetAttr \".in\" 3;\n"));

    std::ofstream(path("bad.wfa")) << "createNode testScale -n \"lost\";\nnoSuchCommand;\n";
    EXPECT_FALSE(run("file -f -o \"" + path("bad.wfa") + "\""));
    // Had the old name stayed, this save would write the empty scene over the good file.
    EXPECT_FALSE(run("file -s")) << "after a failed open the scene has no name to be saved under";
    EXPECT_THAT(errors(), HasSubstr("untitled"));
    EXPECT_EQ(contents(path("scene.wfa")), good);

    EXPECT_FALSE(MFileIO::saveAs(MString(folder_.c_str()))) << "a folder cannot be replaced by a file";
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"bad.wfa", "scene.wfa"}))
        << "no temporary file is left";
    // The good file still opens after the failures, and the command returns the path it opened.
    EXPECT_EQ(text("file -f -o \"" + path("scene.wfa") + "\""), path("scene.wfa"));
    EXPECT_EQ(text("getAttr keep.input"), "3");
    ASSERT_TRUE(run("file -f -new"));
    EXPECT_TRUE(wfhost::findNode("keep").isNull());
    EXPECT_EQ(MFileIO::currentFile(), MString());
    // Saving and starting a new scene cannot be asked for in one command.
    EXPECT_FALSE(run("file -s -new"));
}

TEST_F(SceneFileTest, DefaultNodesAreWrittenThroughSelect) {
    ASSERT_TRUE(run("setAttr time1.nodeState 1"));
    ASSERT_TRUE(MFileIO::saveAs(scene("time.wfa")));
    // time1 is already there in a new scene, so the file selects it instead of creating it, and
    // the setAttr that follows, which names no node, applies to the selection.
    EXPECT_THAT(contents(path("time.wfa")), HasSubstr("select -ne \":time1\";\n\tsetAttr \".nds\" 1;\n"));
    ASSERT_TRUE(MFileIO::open(scene("time.wfa")));
    EXPECT_EQ(text("getAttr time1.nodeState"), "1");
}

} // namespace
