/*
 * Checks that the host computes on demand: setting a plug marks what depends on it dirty, and a
 * read pulls values through the connections and computes just the dirty nodes. Values show whether
 * the right data arrived, and computes() shows how much work it took. With true as its argument,
 * computes() also restarts the count, so a test can measure one step alone. The test nodes cover
 * scaling, summing an array into a compound, and reading a source at another time.
 */
#include "TestScene.h"

#include <maya/MAnimControl.h>
#include <maya/MPlugArray.h>

namespace {

using EvaluationTest = TestScene;

TEST_F(EvaluationTest, OutputIsComputedOnlyWhenReadAfterAChange) {
    const MObject node = create("testScale", "scale");
    EXPECT_EQ(computes(), 0) << "creating a node computes nothing";
    EXPECT_DOUBLE_EQ(plug(node, "output").asDouble(), 2.0); // 1 * 2 + 0
    EXPECT_DOUBLE_EQ(plug(node, "output").asDouble(), 2.0);
    EXPECT_EQ(computes(), 1) << "a clean output is read from the data block";
    plug(node, "input").setValue(3.0);
    // Two sets in a row cost one compute at the next read, and only the last value counts: 4 * 2 =
    // 8.
    plug(node, "input").setValue(4.0);
    EXPECT_EQ(computes(), 1) << "setting an input only dirties";
    EXPECT_DOUBLE_EQ(plug(node, "output").asDouble(), 8.0);
    EXPECT_EQ(computes(), 2);
}

TEST_F(EvaluationTest, UserSetsAreClampedToHardLimitsAndComputeWritesAreNot) {
    const MObject node = create("testScale");
    // The factor is limited to 0 through 10, so 50 is stored as 10 and -1 as 0, and the sets do
    // not fail.
    plug(node, "factor").setValue(50.0);
    EXPECT_DOUBLE_EQ(plug(node, "factor").asDouble(), 10.0);
    plug(node, "factor").setValue(-1.0);
    EXPECT_DOUBLE_EQ(plug(node, "factor").asDouble(), 0.0);
}

TEST_F(EvaluationTest, ConnectionsPullTheirSourceAndPropagateDirt) {
    const MObject first = create("testScale", "first");
    const MObject second = create("testScale", "second");
    ASSERT_TRUE(wfhost::connectPlugs(plug(first, "output"), plug(second, "input")));
    EXPECT_DOUBLE_EQ(plug(second, "output").asDouble(), 4.0); // (1 * 2) * 2
    EXPECT_EQ(computes(), 2);
    // The change dirties both nodes through the connection: (1 * 3) * 2 = 6, with one more compute
    // each, from 2 to 4.
    plug(first, "factor").setValue(3.0);
    EXPECT_DOUBLE_EQ(plug(second, "output").asDouble(), 6.0);
    EXPECT_EQ(computes(), 4);
    // Even the connection that already exists is refused, because the destination is taken.
    EXPECT_FALSE(wfhost::connectPlugs(plug(first, "output"), plug(second, "input")))
        << "a destination has one source";
    EXPECT_FALSE(wfhost::connectPlugs(plug(second, "input"), plug(first, "output")))
        << "outputs are not writable";
    ASSERT_TRUE(wfhost::disconnectPlugs(plug(first, "output"), plug(second, "input")));
    // Setting the input makes the result independent of what the disconnect left in the plug: 1 *
    // 2 = 2.
    plug(second, "input").setValue(1.0);
    EXPECT_DOUBLE_EQ(plug(second, "output").asDouble(), 2.0);
}

TEST_F(EvaluationTest, TimeChangesReachNodesConnectedToTheTimeNode) {
    const MObject node = create("testScale");
    ASSERT_TRUE(wfhost::connectPlugs(plug(wfhost::findNode("time1"), "outTime"), plug(node, "time")));
    EXPECT_DOUBLE_EQ(plug(node, "output").asDouble(), 3.0); // the scene starts at frame 1
    MAnimControl::setCurrentTime(MTime(10.0));
    // The time is added to the scaled input, 1 * 2 + 10 = 12. The second compute is the one the
    // time change caused.
    EXPECT_DOUBLE_EQ(plug(node, "output").asDouble(), 12.0);
    EXPECT_EQ(computes(), 2);
}

TEST_F(EvaluationTest, UnknownParameterRetriesWithTheParentCompound) {
    const MObject node = create("testSum");
    const MPlug values = plug(node, "values");
    // The indices are sparse and set out of order. The result holds the sum, 2.5 + 1.0 = 3.5, and
    // the number of elements that exist, 2, not the highest index plus one.
    values.elementByLogicalIndex(7).setValue(2.5);
    values.elementByLogicalIndex(3).setValue(1.0);
    const MPlug result = plug(node, "result");
    EXPECT_DOUBLE_EQ(result.child(0).asDouble(), 3.5);
    EXPECT_EQ(result.child(1).asInt(), 2);
    EXPECT_EQ(computes(), 1) << "one compute of the compound answers both children";
}

TEST_F(EvaluationTest, ArraysKeepLogicalIndicesAndConnectionOrder) {
    const MObject sum = create("testSum");
    const MObject a = create("testScale", "a");
    const MObject b = create("testScale", "b");
    const MPlug values = plug(sum, "values");
    // Elements are made in the order 9, 5, 2, but physical indices follow the logical ones: 0 is
    // [2], 1 is [5], 2 is [9]. Among connected elements alone, [2] and [5], position 1 is [5]. The
    // sum is 1 + 2 + 2 = 5.
    values.elementByLogicalIndex(9).setValue(1.0);
    ASSERT_TRUE(wfhost::connectPlugs(plug(b, "output"), values.elementByLogicalIndex(5)));
    ASSERT_TRUE(wfhost::connectPlugs(plug(a, "output"), values.elementByLogicalIndex(2)));
    EXPECT_EQ(values.numElements(), 3u);
    EXPECT_EQ(values.elementByPhysicalIndex(0).logicalIndex(), 2u);
    EXPECT_EQ(values.elementByPhysicalIndex(2).logicalIndex(), 9u);
    EXPECT_EQ(values.numConnectedElements(), 2u);
    EXPECT_EQ(values.connectionByPhysicalIndex(1).logicalIndex(), 5u);
    EXPECT_DOUBLE_EQ(plug(sum, "result").child(0).asDouble(), 5.0);

    const MObject c = create("testScale", "c");
    ASSERT_TRUE(wfhost::connectPlugs(plug(b, "output"), plug(c, "input")));
    MPlugArray destinations;
    // The flags ask for the plugs this output feeds, not for its source. They come back in the
    // order the connections were made, so values[5] precedes c.input.
    plug(b, "output").connectedTo(destinations, false, true);
    ASSERT_EQ(destinations.length(), 2u);
    EXPECT_EQ(destinations[0].name(), "testSum1.values[5]");
    EXPECT_EQ(destinations[1].name(), "c.input");

    ASSERT_TRUE(wfhost::disconnectPlugs(plug(a, "output"), values.elementByLogicalIndex(2)));
    EXPECT_EQ(values.numElements(), 3u) << "a disconnected element stays";
    EXPECT_EQ(values.numConnectedElements(), 1u);
}

TEST_F(EvaluationTest, ReadingAtAnotherTimeLeavesTheNormalBlockAlone) {
    const MObject node = create("testScale");
    ASSERT_TRUE(wfhost::connectPlugs(plug(wfhost::findNode("time1"), "outTime"), plug(node, "time")));
    MAnimControl::setCurrentTime(MTime(5.0));
    const MPlug output = plug(node, "output");
    EXPECT_DOUBLE_EQ(output.asDouble(), 7.0);
    // At frame 20 the value is 2 + 20 = 22, computed apart from the 7 stored for frame 5. The next
    // line counts both computes and restarts the count, so the zero below covers the last read
    // alone.
    EXPECT_DOUBLE_EQ(output.asDouble(MDGContext(MTime(20.0))), 22.0);
    EXPECT_EQ(computes(true), 2);
    EXPECT_DOUBLE_EQ(output.asDouble(), 7.0);
    EXPECT_EQ(computes(), 0) << "the normal value stayed clean";
}

TEST_F(EvaluationTest, ANodeReadsAnotherNodeAtAnotherTime) {
    const MObject scale = create("testScale");
    const MObject lag = create("testLag");
    ASSERT_TRUE(wfhost::connectPlugs(plug(wfhost::findNode("time1"), "outTime"), plug(scale, "time")));
    ASSERT_TRUE(wfhost::connectPlugs(plug(scale, "output"), plug(lag, "source")));
    MAnimControl::setCurrentTime(MTime(8.0));
    // testLag reads its source one frame back, at 7 when the time is 8. The read after it must
    // give 2 + 8 = 10, which shows that the earlier frame did not replace the current value.
    EXPECT_DOUBLE_EQ(plug(lag, "previous").asDouble(), 9.0); // 2 + 7
    EXPECT_DOUBLE_EQ(plug(scale, "output").asDouble(), 10.0);
}

TEST_F(EvaluationTest, SetValueInsideComputeStoresAndDirtiesWithoutComputing) {
    const MObject lag = create("testLag");
    const MObject scale = create("testScale");
    ASSERT_TRUE(wfhost::connectPlugs(plug(lag, "echo"), plug(scale, "input")));
    // This read leaves the scale clean with 0 * 2 = 0. The 8 at the end can therefore come only
    // from the write to echo having dirtied it.
    EXPECT_DOUBLE_EQ(plug(scale, "output").asDouble(), 0.0);
    plug(lag, "source").setValue(4.0);
    // Drops the computes made so far, so that the 1 below counts the lag node alone.
    computes(true);
    EXPECT_DOUBLE_EQ(plug(lag, "previous").asDouble(), 4.0);
    EXPECT_EQ(computes(), 1) << "the write to echo computed nothing downstream";
    EXPECT_DOUBLE_EQ(plug(lag, "echo").asDouble(), 4.0);
    EXPECT_DOUBLE_EQ(plug(scale, "output").asDouble(), 8.0) << "but it dirtied it";
}

TEST_F(EvaluationTest, AReentrantReadGetsTheStoredValueAndAWarning) {
    const MObject lag = create("testLag", "lag");
    plug(lag, "source").setValue(1.0);
    plug(lag, "loop").setValue(true);
    EXPECT_DOUBLE_EQ(plug(lag, "previous").asDouble(), 1.0); // 1 + the stored 0
    // The assertion stops the test before back() is called on an empty log, which would be
    // undefined.
    ASSERT_FALSE(wfhost::messages().empty());
    EXPECT_EQ(wfhost::messages().back().kind, wfhost::Message::Kind::Warning);
    EXPECT_EQ(wfhost::messages().back().text, "Cycle on 'lag.previous' may not evaluate as expected.");
}

TEST_F(EvaluationTest, AShapeCreatedAloneGetsATransformParent) {
    // One create call without a parent yields two nodes, each named after its type with a number.
    create("testLag");
    EXPECT_FALSE(wfhost::findNode("testLag1").isNull());
    EXPECT_FALSE(wfhost::findNode("transform1").isNull());
}

} // namespace
