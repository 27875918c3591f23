// A plug-in for the host's geometry, data, drawing and manipulator tests.
#include "DataHolderNode.h"
#include "TestAimNode.h"
#include "TestGeometryData.h"
#include "TestLocator.h"

#include <maya/MFnPlugin.h>

PLUGIN_EXPORT const char MApiVersion[] = "201500";

// Each registration runs only if the one before it succeeded, so the returned status is that of
// the first failure. The data type comes first because DataHolderNode::initialize creates an
// attribute of that type.
PLUGIN_EXPORT MStatus initializePlugin(MObject plugin) {
    MFnPlugin fn(plugin, "Tests", "1.0", "Any");
    MStatus status = fn.registerData("testGeometry", TestGeometryData::id, TestGeometryData::creator,
                                     MPxData::kGeometryData);
    if (status) {
        status = fn.registerNode("testDataHolder", DataHolderNode::id, DataHolderNode::creator,
                                 DataHolderNode::initialize);
    }
    if (status) {
        status = fn.registerNode("testLocator", TestLocator::id, TestLocator::creator,
                                 TestLocator::initialize, MPxNode::kLocatorNode);
    }
    if (status) {
        status = fn.registerNode("testAim", TestAimNode::id, TestAimNode::creator, TestAimNode::initialize,
                                 MPxNode::kLocatorNode);
    }
    if (status) {
        // Maya pairs a manipulator with a node type by name, the node's name followed by "Manip",
        // so "testAim" and "testAimManip" have to change together.
        status = fn.registerNode("testAimManip", TestAimManip::id, TestAimManip::creator,
                                 TestAimManip::initialize, MPxNode::kManipContainer);
    }
    return status;
}

// Undoes the registrations in reverse, so the node with an attribute of the plug-in data type goes
// before the type itself. Only the status of the last call is returned.
PLUGIN_EXPORT MStatus uninitializePlugin(MObject plugin) {
    MFnPlugin fn(plugin);
    // Matches the entry that TestAimNode::initialize adds.
    MPxManipContainer::removeFromManipConnectTable(TestAimNode::id);
    fn.deregisterNode(TestAimManip::id);
    fn.deregisterNode(TestAimNode::id);
    fn.deregisterNode(TestLocator::id);
    fn.deregisterNode(DataHolderNode::id);
    return fn.deregisterData(TestGeometryData::id);
}
