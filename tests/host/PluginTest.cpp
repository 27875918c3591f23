/*
 * Loads plug-ins into the host in two ways, from a module file and through functions linked into
 * the test, and checks what loading adds and unloading removes. The linked plug-in tries its
 * duplicate registrations inside its own initialize function and leaves the outcome in two flags,
 * which the test reads after the load. Its uninitialize function deregisters nothing, so the host
 * has leftovers to take back.
 */
#include <maya/MFnDependencyNode.h>
#include <maya/MFnPlugin.h>
#include <maya/MGlobal.h>

#include <wfhost/HostControl.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class EmptyNode : public MPxNode {};

void* makeEmptyNode() {
    return new EmptyNode();
}
MStatus initializeEmptyNode() {
    return MS::kSuccess;
}

// Set while the plug-in initializes and read by the test afterwards, as the initialize function
// can return no more than a status.
bool duplicateNodeRefused = false;
bool duplicateCommandRefused = false;

MStatus initializeLinked(MObject plugin) {
    MFnPlugin fn(plugin, "Tests", "2.0", "Any");
    MStatus status = fn.registerNode("linkedNode", 0x7F100, makeEmptyNode, initializeEmptyNode);
    if (!status) {
        return status;
    }
    // First the taken name with a free id, then a free name with the taken id. The second is tried
    // just when the first was refused, and both must fail for the flag to be true.
    duplicateNodeRefused = !fn.registerNode("linkedNode", 0x7F101, makeEmptyNode, initializeEmptyNode) &&
                           !fn.registerNode("otherName", 0x7F100, makeEmptyNode, initializeEmptyNode);
    auto creator = [] { return static_cast<void*>(nullptr); };
    status = fn.registerCommand("linkedCommand", creator);
    duplicateCommandRefused = !fn.registerCommand("linkedCommand", creator);
    return status;
}

MStatus uninitializeLinked(MObject) {
    return MS::kSuccess;
}

TEST(PluginTest, LoadingRegistersAndUnloadingRemovesTypesAndCommands) {
    wfhost::resetScene();
    std::string error;
    ASSERT_TRUE(wfhost::loadPlugin(TEST_PLUGIN_PATH, error)) << error;
    EXPECT_TRUE(wfhost::isPluginLoaded("host_test_plugin"));
    MFnDependencyNode fn;
    MStatus status;
    fn.create("testScale", "", &status);
    EXPECT_TRUE(status);
    EXPECT_FALSE(wfhost::unloadPlugin("host_test_plugin", error)) << "its nodes are still in the scene";
    // Removes the testScale node that held the plug-in, so the same unload now succeeds.
    wfhost::resetScene();
    ASSERT_TRUE(wfhost::unloadPlugin("host_test_plugin", error)) << error;
    fn.create("testScale", "", &status);
    EXPECT_FALSE(status);
    EXPECT_FALSE(MGlobal::executeCommand("testComputeCount"));
    ASSERT_TRUE(wfhost::loadPlugin(TEST_PLUGIN_PATH, error)) << "loads again: " << error;
}

TEST(PluginTest, DuplicateRegistrationsAreRefusedAndLeftoversTakenBackOnUnload) {
    std::string error;
    ASSERT_TRUE(wfhost::loadLinkedPlugin("linked", initializeLinked, uninitializeLinked, error)) << error;
    EXPECT_TRUE(duplicateNodeRefused);
    EXPECT_TRUE(duplicateCommandRefused);
    ASSERT_TRUE(wfhost::unloadPlugin("linked", error));
    MFnDependencyNode fn;
    MStatus status;
    fn.create("linkedNode", "", &status);
    EXPECT_FALSE(status) << "what uninitializePlugin left registered is taken back";
}

} // namespace
