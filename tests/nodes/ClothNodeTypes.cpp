// Registers the cloth and material node types of this test program with the host.
#include "ClothNodeTypes.h"

#include "nodes/cloth/wfProperty.h"

#include <maya/MFnAttribute.h>
#include <maya/MFnPlugin.h>

#include <wfhost/HostControl.h>

#include <gtest/gtest.h>

namespace {

void* makeProbe() {
    return new ClothProbe;
}

// Both types are registered before either status is looked at, and the cloth's failure is the one
// reported when both fail. The cloth gets its attributes from wfCloth::initialize, but makeProbe
// makes each node a ClothProbe.
MStatus initializeTypes(MObject plugin) {
    MFnPlugin fn(plugin, "Tests", "1.0", "Any");
    const MStatus cloth =
        fn.registerNode(kClothType, 0x7F027, makeProbe, wfCloth::initialize, MPxNode::kLocatorNode);
    const MStatus property =
        fn.registerNode(kPropertyType, 0x7F021, wfProperty::creator, wfProperty::initialize);
    return cloth ? property : cloth;
}

MStatus uninitializeTypes(MObject plugin) {
    MFnPlugin fn(plugin);
    fn.deregisterNode(0x7F027);
    return fn.deregisterNode(0x7F021);
}

} // namespace

// Notes the long name, then leaves the affected plugs to wfCloth. A set keeps one entry however
// often a plug is dirtied.
MStatus ClothProbe::setDependentsDirty(const MPlug& plug, MPlugArray& affected) {
    dirtied.insert(MFnAttribute(plug.attribute()).name().asChar());
    return wfCloth::setDependentsDirty(plug, affected);
}

void loadClothNodeTypes() {
    if (wfhost::isPluginLoaded("clothNodeTypes")) {
        return;
    }
    std::string error;
    ASSERT_TRUE(wfhost::loadLinkedPlugin("clothNodeTypes", initializeTypes, uninitializeTypes, error))
        << error;
}
