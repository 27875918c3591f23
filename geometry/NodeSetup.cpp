// Attribute set-up and error reports shared by the mesh nodes.
#include "geometry/NodeSetup.h"

#include <maya/MGlobal.h>
#include <maya/MPxNode.h>

// Wraps Maya's attribute and data block calls so that a failure is reported where it happens and
// its status is handed back. During set-up, addAttributesInOrder has to run before declareAffects,
// because Maya relates only attributes the node type already has. During evaluation,
// setOutputAndClean reports through reportNodeError, which returns the status it was given.
MStatus addAttributesInOrder(std::initializer_list<const MObject*> attributes) {
    for (const MObject* attribute : attributes) {
        const MStatus status = MPxNode::addAttribute(*attribute);
        if (!status) {
            status.perror("addAttribute");
            return status;
        }
    }
    return MS::kSuccess;
}

MStatus declareAffects(std::initializer_list<const MObject*> causes, const MObject& affected) {
    for (const MObject* cause : causes) {
        const MStatus status = MPxNode::attributeAffects(*cause, affected);
        if (!status) {
            status.perror("attributeAffects");
            return status;
        }
    }
    return MS::kSuccess;
}

MStatus reportNodeError(const MStatus& status, const MString& nodeName, const char* text) {
    MGlobal::displayError(nodeName + text);
    return status;
}

MStatus setOutputAndClean(MDataBlock& block, const MPlug& plug, const MObject& attribute, const MObject& data,
                          const MString& nodeName) {
    MStatus status;
    MDataHandle outputHandle = block.outputValue(attribute, &status);
    if (!status) {
        return reportNodeError(status, nodeName, ": Error in getting data handle");
    }
    outputHandle.set(data);
    // Marked clean only after the data is in place; a clean plug tells Maya that its value is
    // current and needs no further compute.
    status = block.setClean(plug);
    if (!status) {
        return reportNodeError(status, nodeName, ": Error in cleaning output plug");
    }
    return MS::kSuccess;
}
