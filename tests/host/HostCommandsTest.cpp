/*
 * Runs script commands in the host and checks their results, their error texts and their effect on
 * the scene. Scripts go through run and text, or through the helpers below that fetch numbers and
 * string lists from MGlobal, and nodes are then read back by script or by plug. Within a test the
 * commands build on one another: node names, units, the current node and connections carry over
 * from one script to the next, so their order matters.
 */
#include "TestScene.h"

#include <maya/MAnimControl.h>
#include <maya/MDoubleArray.h>
#include <maya/MPlugArray.h>

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using HostCommandsTest = TestScene;

// A failure is recorded with the script's text but does not stop the test; the caller then
// compares whatever the array holds.
std::vector<double> numbers(const std::string& script) {
    MDoubleArray result;
    EXPECT_TRUE(MGlobal::executeCommand(MString(script.c_str()), result)) << script;
    return std::vector<double>(result.begin(), result.end());
}

// The result starts at 0.0, so after a failed script a comparison with 0.0 can still agree. The
// check on the command's status is what reports the failure then.
double number(const std::string& script) {
    double result = 0.0;
    EXPECT_TRUE(MGlobal::executeCommand(MString(script.c_str()), result)) << script;
    return result;
}

// Copies every MString into a std::string, so that the matchers can compare the list with plain
// literals.
std::vector<std::string> texts(const std::string& script) {
    MStringArray result;
    EXPECT_TRUE(MGlobal::executeCommand(MString(script.c_str()), result)) << script;
    std::vector<std::string> all;
    for (const MString& text : result) {
        all.push_back(text.asChar());
    }
    return all;
}

TEST_F(HostCommandsTest, CreateNodeNamesParentsAndMakesTheNodeCurrent) {
    EXPECT_EQ(text("createNode transform -n \"body\""), "body");
    EXPECT_EQ(text("createNode testLag -n \"lag\" -p \"body\""), "lag");
    EXPECT_EQ(text("createNode testLag"), "testLag1") << "a shape without a parent gets a new transform";
    // The full path shows both halves of the result: the new parent is transform1, and it sits at
    // the top of the scene.
    EXPECT_EQ(text("getAttr \"|transform1|testLag1.source\""), "0");
    EXPECT_EQ(text("createNode testScale -n \"body\""), "body1") << "names are made unique";
    ASSERT_TRUE(run("setAttr \".input\" 5"));
    EXPECT_EQ(number("getAttr body1.input"), 5.0) << "the leading dot names the node created last";
    EXPECT_EQ(number("getAttr |body|lag.source"), 0.0) << "a DAG path names a node by its parents";
    EXPECT_FALSE(run("getAttr |lag.source")) << "a path from the top must start at the top";

    EXPECT_FALSE(run("createNode noSuchType"));
    EXPECT_FALSE(run("createNode testLag -p \"body1\"")) << "a parent must be a transform";
    EXPECT_FALSE(run("createNode transform -n \"1body\""));
    // The failed commands above leave their errors together in one text, so both messages are
    // looked for as parts of it.
    EXPECT_THAT(errors(), HasSubstr("createNode: Unknown object type: noSuchType"));
    EXPECT_THAT(errors(), HasSubstr("createNode: Invalid node name: 1body"));
}

TEST_F(HostCommandsTest, SetAttrTakesUserUnitsAndClampsToHardLimits) {
    ASSERT_TRUE(run("createNode testStore -n s; createNode testScale -n scale"));
    const MObject store = wfhost::findNode("s");
    // In the starting units 250 is taken as 250 cm, 90 as degrees, giving pi / 2, and 12 as frames
    // at 24 per second, giving 12 / 24 = 0.5 s. The script uses short attribute names and the
    // plugs below use the long ones.
    ASSERT_TRUE(run("setAttr s.length 250; setAttr s.ang 90; setAttr s.dl 12"));
    EXPECT_DOUBLE_EQ(plug(store, "length").asMDistance().asCentimeters(), 250.0);
    EXPECT_DOUBLE_EQ(plug(store, "angle").asMAngle().asRadians(), std::numbers::pi / 2.0);
    EXPECT_DOUBLE_EQ(plug(store, "delay").asMTime().as(MTime::kSeconds), 0.5);
    EXPECT_EQ(number("getAttr s.ang"), 90.0);

    // The unit command changes how the later numbers in the same script are read. 2 m is held as
    // 200 cm, 1 rad stays 1, and 5 frames at PAL's 25 per second are 5 / 25 = 0.2 s.
    ASSERT_TRUE(run("currentUnit -l m -a rad -t pal; setAttr s.len 2; setAttr s.ang 1; setAttr s.dl 5"));
    EXPECT_DOUBLE_EQ(plug(store, "length").asDouble(), 200.0);
    EXPECT_DOUBLE_EQ(plug(store, "angle").asDouble(), 1.0);
    EXPECT_DOUBLE_EQ(plug(store, "delay").asMTime().as(MTime::kSeconds), 0.2);
    // Reading converts the other way, from the 200 cm held inside to 2 in the current unit.
    EXPECT_EQ(number("getAttr s.len"), 2.0);

    // A value out of range is no error: the command succeeds and stores the nearest limit, 0 for
    // the length and 10 for the factor.
    ASSERT_TRUE(run("setAttr s.len -5; setAttr scale.f 50"));
    EXPECT_EQ(number("getAttr s.len"), 0.0) << "a distance is held at its minimum";
    EXPECT_EQ(number("getAttr scale.factor"), 10.0);
}

TEST_F(HostCommandsTest, SetAttrTakesEveryKindOfValue) {
    ASSERT_TRUE(run("createNode testStore -n s"));
    const MObject store = wfhost::findNode("s");
    // A flag can be set by word, and an enum by its number.
    ASSERT_TRUE(run("setAttr s.fl yes; setAttr s.md 2"));
    EXPECT_TRUE(plug(store, "flag").asBool());
    EXPECT_EQ(plug(store, "mode").asShort(), 2);
    ASSERT_TRUE(run("setAttr s.ofs -type \"double3\" 1 2 3"));
    EXPECT_THAT(numbers("getAttr s.ofs"), ElementsAre(1.0, 2.0, 3.0));
    // The -type flag can be left out when the values are plain numbers and their count fits the
    // attribute.
    ASSERT_TRUE(run("setAttr s.ofs 4 5 6"));
    EXPECT_THAT(numbers("getAttr s.ofs"), ElementsAre(4.0, 5.0, 6.0));
    // The script sees backslash-escaped quotes inside a quoted string. The quotes become part of
    // the value, and the -1 stays text instead of being read as a flag.
    ASSERT_TRUE(run("setAttr s.lb -type \"string\" \"a \\\"quoted\\\" -1\""));
    EXPECT_EQ(text("getAttr s.lb"), "a \"quoted\" -1");
    // The sixteen numbers are given row by row, so the translation 5, 6, 7 stands in the last row.
    ASSERT_TRUE(run("setAttr s.tf -type \"matrix\" 1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1"));
    EXPECT_THAT(numbers("getAttr s.tf"), ElementsAre(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1));
    // A range hands its values out in order, so [0:2] sets elements 0, 1 and 2 to 1, 2 and 3.
    ASSERT_TRUE(run("setAttr -s 3 \"s.w[0:2]\" 1 2 3; setAttr -s 9 s.w"));
    EXPECT_EQ(plug(store, "weights").numElements(), 3u) << "-s alone is only a size hint";
    EXPECT_EQ(number("getAttr s.w[1]"), 2.0);
    // Element 4 is set without elements 0 to 3, as array elements are addressed by a logical index
    // that may leave gaps.
    ASSERT_TRUE(run("setAttr s.it[4].inm -type \"string\" four; setAttr s.it[4].ic 4"));
    EXPECT_EQ(text("getAttr s.items[4].itemName"), "four");
    // The first number is the count of the values after it: 2 announces 0.5 and 1.5.
    ASSERT_TRUE(run("setAttr s.pl -type \"testPayload\" 2 0.5 1.5"));
    EXPECT_TRUE(plug(store, "payload").asMObject().hasFn(MFn::kPluginData));
    // The weights; 1000 * 4 + 4 letters; the offset; 1 cm; the mode and the flag; 13 letters; the matrix.
    EXPECT_DOUBLE_EQ(number("getAttr s.total"), 6.0 + 4004.0 + 654.0 + 1.0 + 2.5 + 13.0 + 6.0);
}

TEST_F(HostCommandsTest, SetAttrRefusesWhatCannotBeSet) {
    ASSERT_TRUE(run("createNode testStore -n s; createNode testScale -n a; createNode testScale -n b"));
    // Makes b.input the destination of a connection, which the fourth case below then tries to
    // set.
    ASSERT_TRUE(run("connectAttr a.output b.input"));
    // Each pair holds a script and a part of the error it must give. The last two payload cases
    // miss the count from both sides: 2 1 announces two values and gives one, while 1 1 9
    // announces one and leaves the 9 unread, hence 2 of 3 values.
    const std::pair<const char*, const char*> cases[] = {
        {"setAttr nosuch.input 1", "No object matches name: nosuch.input"},
        {"setAttr s.nosuch 1", "No object matches name: s.nosuch"},
        {"setAttr s.tt 1", "is not writable"},
        {"setAttr b.input 1", "is connected and cannot be modified"},
        {"setAttr s.ofs 1 2", "takes 3 values, not 2"},
        {"setAttr s.len abc", "'abc' is not a value"},
        {"setAttr s.w 1", "needs an element index"},
        {"setAttr s.lb 5", "does not take a value of type ''"},
        {"setAttr s.len -type \"string\" x", "does not take a value of type 'string'"},
        {"setAttr s.lb -type \"string\" \"[0:1]\" x", "takes 1 values, not 2"},
        {"setAttr \"s.lb[0:1]\" -type \"string\" x y", "No object matches name"},
        {"setAttr s.pl -type \"noSuchData\" 1", "Unknown data type 'noSuchData'"},
        {"setAttr s.pl -type \"testPayload\" 2 1", "Cannot read the testPayload value"},
        {"setAttr s.pl -type \"testPayload\" 1 1 9", "ends after 2 of 3 values"},
        {"setAttr -s x s.w", "-s takes a size"},
        {"setAttr -k on s.len 1", "Invalid flag '-k'"},
    };
    for (const auto& [script, error] : cases) {
        // Cleared for every case, since an error left by an earlier one could otherwise satisfy
        // the match below.
        wfhost::clearMessages();
        EXPECT_FALSE(run(script)) << script;
        EXPECT_THAT(errors(), HasSubstr(error)) << script;
    }
}

TEST_F(HostCommandsTest, GetAttrEvaluatesThePlug) {
    ASSERT_TRUE(run("createNode testScale -n a; setAttr a.input 4; connectAttr time1.outTime a.time"));
    ASSERT_TRUE(run("currentTime 3"));
    EXPECT_EQ(number("getAttr a.output"), 11.0);
    // The input was set, the time connected and the time changed before the read, yet all of it
    // costs a single compute.
    EXPECT_EQ(computes(), 1);
    // A message attribute carries no value, so there is nothing to read.
    EXPECT_FALSE(run("getAttr a.message"));
    ASSERT_TRUE(run("createNode testSum -n sum; setAttr sum.v[0] 1.5; setAttr sum.v[3] 2"));
    // The gap between elements 0 and 3 does not count: the result is the sum 1.5 + 2 = 3.5 and the
    // number of elements, 2.
    EXPECT_THAT(numbers("getAttr sum.result"), ElementsAre(3.5, 2.0));
    EXPECT_EQ(number("getAttr sum.count"), 2.0);
    ASSERT_TRUE(run("createNode testStore -n s; setAttr s.it[0].ic 1"));
    EXPECT_FALSE(run("getAttr s.it[0]")) << "a compound that holds a string is not shown";
}

TEST_F(HostCommandsTest, ConnectAttrNextAvailableTakesTheLowestFreeElement) {
    ASSERT_TRUE(run("createNode testScale -n a; createNode testSum -n sum; setAttr sum.v[1] 7"));
    // With -na the caller names the array and the command chooses the element, so its result is
    // the full name of the destination. Element 0 is free here because just element 1 has been
    // set.
    EXPECT_EQ(text("connectAttr -na a.output sum.values"), "sum.values[0]");
    EXPECT_EQ(text("connectAttr -na a.output sum.values"), "sum.values[2]") << "[1] holds a value";
    ASSERT_TRUE(run("disconnectAttr a.output sum.values[0]"));
    EXPECT_EQ(text("connectAttr -na a.output sum.values"), "sum.values[3]")
        << "the element of the old connection keeps its value";
    // The flags false, true ask for the plugs that a.output feeds and not for one that feeds it.
    MPlugArray destinations;
    plug(wfhost::findNode("a"), "output").connectedTo(destinations, false, true);
    ASSERT_EQ(destinations.length(), 2u);
    EXPECT_EQ(destinations[0].logicalIndex(), 2u);
    EXPECT_EQ(destinations[1].logicalIndex(), 3u);
    // Element 0 adds 0, element 1 the 7 set above, and elements 2 and 3 the 2 that each receives
    // from a.output: 11 in all.
    EXPECT_EQ(number("getAttr sum.sum"), 0.0 + 7.0 + 2.0 + 2.0);

    EXPECT_FALSE(run("connectAttr a.output sum.values[2]"));
    EXPECT_THAT(errors(), HasSubstr("'sum.values[2]' is already connected from 'a.output'"));
    EXPECT_FALSE(run("connectAttr -na a.output sum.result"));
    // This connection was removed above, and removing it a second time is an error.
    EXPECT_FALSE(run("disconnectAttr a.output sum.values[0]"));
    EXPECT_THAT(errors(), HasSubstr("There is no connection from 'a.output' to 'sum.values[0]'"));
}

TEST_F(HostCommandsTest, DeleteRenameParentSelectAndAlias) {
    ASSERT_TRUE(run("createNode testScale -n a; createNode transform -n t1; createNode transform -n t2"));
    EXPECT_EQ(text("rename a b"), "b");
    EXPECT_EQ(text("rename t1 b"), "b1") << "a taken name is made unique";
    EXPECT_EQ(text("parent t2 b1"), "t2");
    // After the parenting b1|t2 is a valid partial path, so the new shape goes two levels below
    // b1. That depth is what the deletion of b1 below relies on to show that whole branches go.
    EXPECT_EQ(text("createNode testLag -p b1|t2"), "testLag1");
    EXPECT_FALSE(run("parent b1 t2")) << "a node cannot go under its own child";
    ASSERT_TRUE(run("delete b1"));
    EXPECT_TRUE(wfhost::findNode("testLag1").isNull()) << "DAG children go with their parent";
    // time1 is there without being created by the test, and the host refuses to delete it.
    EXPECT_FALSE(run("delete time1"));

    // Selecting a node also makes it the current one, so the leading dot in .nds now means time1.
    // The colon names the root namespace.
    ASSERT_TRUE(run("select -ne :time1; setAttr \".nds\" 1"));
    EXPECT_EQ(number("getAttr time1.nodeState"), 1.0);
    EXPECT_FALSE(run("select nothingHere")) << "a name that matches nothing";

    // An alias works wherever an attribute name does. A plug found through it still reports the
    // real name, sum.values[0].
    ASSERT_TRUE(run("createNode testSum -n sum; aliasAttr first sum.values[0]; setAttr sum.first 4"));
    EXPECT_EQ(number("getAttr sum.v[0]"), 4.0);
    EXPECT_EQ(plug(wfhost::findNode("sum"), "first").name(), MString("sum.values[0]"));
    // Both names are taken on this node: sum is an attribute itself, and v is the short name of
    // values.
    EXPECT_FALSE(run("aliasAttr sum sum.values[1]; aliasAttr v sum.values[1]"))
        << "an alias cannot take an attribute's name";
}

TEST_F(HostCommandsTest, CurrentTimeAndUnits) {
    EXPECT_EQ(number("currentTime 12"), 12.0);
    EXPECT_EQ(MAnimControl::currentTime().as(MTime::kSeconds), 0.5);
    ASSERT_TRUE(run("currentUnit -t pal"));
    // Changing the unit keeps the moment and changes its number: frame 12 at 24 per second is 0.5
    // s, which at 25 per second is frame 12.5.
    EXPECT_EQ(number("currentTime -q"), 12.5);
    // Units written as a rate are accepted beside named ones such as pal.
    ASSERT_TRUE(run("currentUnit -t 250fps"));
    EXPECT_EQ(MTime::uiUnit(), MTime::k250FPS);
    EXPECT_FALSE(run("currentUnit -l parsec"));
    EXPECT_THAT(errors(), HasSubstr("currentUnit: Unknown unit 'parsec'"));
}

TEST_F(HostCommandsTest, LoadPluginAndRequires) {
    EXPECT_TRUE(run("requires \"host_test_plugin\" \"1.0\"")) << "a loaded plug-in is not loaded again";
    EXPECT_TRUE(run(std::string("loadPlugin \"") + TEST_PLUGIN_PATH + "\""));
    EXPECT_FALSE(run("loadPlugin \"/no/such/plugin.so\""));
    EXPECT_THAT(errors(), HasSubstr("Unable to load plug-in \"/no/such/plugin.so\""));
}

TEST_F(HostCommandsTest, InternalVarGivesAPrivateTemporaryFolder) {
    const std::string folder = text("internalVar -utd");
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    const auto status = std::filesystem::status(folder);
    EXPECT_TRUE(std::filesystem::is_directory(status));
    // The mask keeps the nine permission bits. Equality with owner_all means full access for the
    // owner and none for the group or others.
    EXPECT_EQ(status.permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

TEST_F(HostCommandsTest, GetFileListMatchesThePatternInItsFolder) {
    const auto folder = std::filesystem::path(text("internalVar -utd")) / "getFileList";
    // Files left by a run that ended early could match the patterns below, so the folder is
    // emptied first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The names are created out of order, so the expected lists also show that the results are
    // sorted. C.0010 and the hidden .B.0010 share the number but must not match.
    for (const char* name : {"B.0011", "B.0010.500", "B.0009", "B.0010", "C.0010", ".B.0010"}) {
        std::ofstream(folder / name) << name;
    }
    const std::string pattern = (folder / "B.0010").string();
    // The star also matches nothing, so B.0010 itself is listed. The pattern holds the whole
    // folder, but the results are bare names.
    EXPECT_THAT(texts("getFileList -filespec \"" + pattern + "*\""), ElementsAre("B.0010", "B.0010.500"));
    // A question mark stands for exactly one character, which leaves out the longer B.0010.500.
    EXPECT_THAT(texts("getFileList -fs \"" + (folder / "B.00??").string() + "\""),
                ElementsAre("B.0009", "B.0010", "B.0011"));
    // A missing folder gives an empty list and no error, as texts also expects the command to
    // succeed.
    EXPECT_TRUE(texts("getFileList -fs \"/no/such/folder/*\"").empty());
    std::filesystem::remove_all(folder);
}

TEST_F(HostCommandsTest, ListHistoryFollowsConnectionsNearestFirst) {
    ASSERT_TRUE(run("createNode testScale -n a; createNode testScale -n b; createNode testScale -n c"));
    ASSERT_TRUE(run("createNode testLag -n d; createNode testSum -n e"));
    // The graph splits at a and meets again at e: a feeds b and d, b feeds c, and c and d both
    // feed e.
    ASSERT_TRUE(
        run("connectAttr a.output b.input; connectAttr b.output c.input; connectAttr a.output d.source"));
    ASSERT_TRUE(run("connectAttr c.output e.values[0]; connectAttr d.previous e.values[1]"));
    // With -f 1 the walk goes downstream level by level: a, then b and d, then c and e. Node e is
    // reached through d and again through c but is listed once.
    EXPECT_THAT(texts("listHistory -f 1 -bf a"), ElementsAre("a", "b", "d", "c", "e"));
    EXPECT_THAT(texts("listHistory -f 1 -bf \"|transform1|d\""), ElementsAre("d", "e"));
    // Without -f the walk goes upstream, and it is by level even without -bf: e, then c and d,
    // then b and a. Following one branch to its end first would give e, c, b, a, d.
    EXPECT_THAT(texts("listHistory e"), ElementsAre("e", "c", "d", "b", "a"));
    EXPECT_FALSE(run("listHistory -f 1 nosuch"));
}

} // namespace

namespace {

// The cloth type is a plug-in's; a chain of host meshes stands in for the nodes between a cloth and its mesh.
TEST_F(HostCommandsTest, HasClothAnswersTheNearestClothUpstreamOfAMeshInput) {
    // Each mesh is a shape without a given parent, so transform1, transform2 and transform3 are
    // made in this order and out lies under transform3.
    ASSERT_TRUE(run("createNode mesh -n src; createNode mesh -n mid; createNode mesh -n out"));
    ASSERT_TRUE(run("connectAttr src.outMesh mid.inMesh; connectAttr mid.outMesh out.inMesh"));
    wfhost::setClothShapeType("mesh");
    // The search begins at what feeds out, so out is not its own answer although it has the cloth
    // type here. It stops at mid, the nearer of the two, and does not go on to src.
    EXPECT_EQ(text("wfHasCloth \"|transform3|out\""), "mid");
    EXPECT_EQ(text("wfHasCloth transform3"), "mid") << "a transform stands for its shape";
    EXPECT_EQ(text("wfHasCloth mid"), "src");
    EXPECT_EQ(text("wfHasCloth src"), "") << "nothing feeds its input";
    EXPECT_EQ(text("wfHasCloth nosuch"), "");
    wfhost::setClothShapeType("wfClothShape");
    EXPECT_EQ(text("wfHasCloth out"), "") << "no node of the cloth type";
    // An unknown node gives an empty answer, but a missing argument is an error.
    EXPECT_FALSE(run("wfHasCloth"));
}

TEST_F(HostCommandsTest, DagNodesCarryDisplayOverrides) {
    ASSERT_TRUE(run("createNode mesh -n shape; createNode testScale -n plain"));
    EXPECT_EQ(number("getAttr shape.overrideEnabled"), 0.0);
    EXPECT_EQ(number("getAttr shape.overrideShading"), 1.0);
    EXPECT_EQ(number("getAttr transform1.overrideShading"), 1.0);
    ASSERT_TRUE(run("setAttr shape.ove 1; setAttr shape.ovs 0"));
    // A single value read into an array arrives as a list of one.
    EXPECT_EQ(numbers("getAttr shape.overrideEnabled"), std::vector<double>{1.0});
    EXPECT_EQ(number("getAttr shape.overrideShading"), 0.0);
    EXPECT_FALSE(run("getAttr plain.overrideEnabled")) << "only DAG nodes have them";
}

} // namespace
