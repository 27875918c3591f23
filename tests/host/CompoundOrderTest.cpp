/*
 * Tests what happens when compound attributes and their children are put together in an unusual
 * order. A child may be added to the node type before its compound, provided the compound is added
 * in the end; otherwise registration is refused with a message. The refusal cases load a small
 * linked plug-in whose entry point reads the initializer from a file-level variable and leaves the
 * registration status in another, so the variable has to be set before the load.
 */
#include "TestScene.h"

#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>

#include <string>

namespace {

using CompoundOrderTest = TestScene;

TEST_F(CompoundOrderTest, ChildrenAddedBeforeTheirCompoundEndUpUnderIt) {
    const MObject state = create("testState", "state");
    MStatus status;
    const MPlug frame = MFnDependencyNode(state).findPlug("frame", true, &status);
    ASSERT_TRUE(status);
    EXPECT_TRUE(frame.isChild());
    EXPECT_EQ(frame.parent().partialName(), "st");
    EXPECT_EQ(frame.name(), "state.frame");
    EXPECT_EQ(plug(state, "state").numChildren(), 3u);
}

TEST_F(CompoundOrderTest, PullingAConnectedChildComputesTheCompound) {
    const MObject state = create("testState");
    const MObject scale = create("testScale");
    ASSERT_TRUE(wfhost::connectPlugs(plug(wfhost::findNode("time1"), "outTime"), plug(state, "time")));
    ASSERT_TRUE(wfhost::connectPlugs(plug(state, "negated"), plug(scale, "input")));
    // Pulling this output runs testScale, whose input pulls a child of testState's compound; that
    // makes the two computes counted below.
    EXPECT_DOUBLE_EQ(plug(scale, "output").asDouble(), -2.0); // -1 * 2 + 0
    EXPECT_EQ(computes(), 2);
}

class EmptyNode : public MPxNode {};

void* makeEmptyNode() {
    return new EmptyNode();
}

// Registers one node type whose initialize runs `body` and reports the status of the registration.
MStatus registrationStatus = MS::kSuccess;
// Chosen before a load and passed on by registerOneType, whose signature has no room for it.
MStatus (*initializeBody)() = nullptr;

// Returns success even if the node type was refused, so that the plug-in still loads and can be
// unloaded; the real outcome goes into registrationStatus.
MStatus registerOneType(MObject plugin) {
    MFnPlugin fn(plugin, "Tests", "1.0", "Any");
    registrationStatus = fn.registerNode("compoundCase", 0x7F200, makeEmptyNode, initializeBody);
    return MS::kSuccess;
}

// The result of deregistering is not looked at, because in these tests the type was refused and
// there is nothing to remove.
MStatus unregisterOneType(MObject plugin) {
    MFnPlugin(plugin).deregisterNode(0x7F200);
    return MS::kSuccess;
}

MStatus initializeEmptyCompound() {
    MFnCompoundAttribute compound;
    const MObject empty = compound.create("empty", "em");
    MPxNode::addAttribute(empty); // the status is dropped, as careless node code does
    return MS::kSuccess;
}

// The child is added to the type first and then joins a compound that is not added itself, so the
// child is left without a parent on the node.
MStatus initializeOrphanChild() {
    MFnNumericAttribute numeric;
    const MObject child = numeric.create("lost", "ls", MFnNumericData::kDouble, 0.0);
    MPxNode::addAttribute(child);
    MFnCompoundAttribute compound;
    compound.create("never", "nv");
    compound.addChild(child);
    return MS::kSuccess;
}

TEST_F(CompoundOrderTest, ATypeLeftWithAChildlessOrMissingCompoundIsRefused) {
    const struct {
        MStatus (*initialize)();
        const char* error;
    } cases[] = {
        {initializeEmptyCompound,
         "Cannot register the node type \"compoundCase\": the compound attribute 'empty' has no children.\n"},
        {initializeOrphanChild, "Cannot register the node type \"compoundCase\": the attribute 'lost' joined "
                                "a compound that was never added.\n"},
    };
    // Both initializers return success, so the refusal has to come from the check in registerNode.
    // Messages are cleared first because errors() is compared as a whole.
    for (const auto& c : cases) {
        wfhost::clearMessages();
        initializeBody = c.initialize;
        std::string error;
        ASSERT_TRUE(wfhost::loadLinkedPlugin("compoundCases", registerOneType, unregisterOneType, error));
        EXPECT_FALSE(registrationStatus);
        EXPECT_EQ(errors(), c.error);
        ASSERT_TRUE(wfhost::unloadPlugin("compoundCases", error));
    }
}

} // namespace
