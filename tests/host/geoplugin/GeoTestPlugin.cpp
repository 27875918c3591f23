// A plug-in for the host's geometry, data, drawing and manipulator tests.
#include "DataHolderNode.h"
#include "TestGeometryData.h"
#include "TestLocator.h"

#include <maya/MFnPlugin.h>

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
    return status;
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject plugin) {
    MFnPlugin fn(plugin);
    fn.deregisterNode(TestLocator::id);
    fn.deregisterNode(DataHolderNode::id);
    return fn.deregisterData(TestGeometryData::id);
}
