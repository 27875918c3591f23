// Attribute steps of a node type's initialize that report a refusal with MStatus::perror.
#include "nodes/constraints/AttributeSteps.h"

#include <maya/MPxNode.h>

namespace weftrix {

// Sends the status of attribute calls through one reporting step: reportCreation prints the text
// only for a failed status and returns the status unchanged either way, and the other functions
// here rely on it for their messages.
MStatus reportCreation(const MStatus& creationStatus, const char* failureText) {
    if (!creationStatus) {
        creationStatus.perror(failureText);
    }
    return creationStatus;
}

MStatus addAttributeReporting(const MObject& attribute, const char* failureText) {
    return reportCreation(MPxNode::addAttribute(attribute), failureText);
}

// Attributes added before a refusal stay added, and the entries after it are not tried. An empty
// list succeeds.
MStatus addAttributesReporting(std::initializer_list<AttributeToAdd> attributes) {
    for (const AttributeToAdd& entry : attributes) {
        const MStatus status = addAttributeReporting(entry.attribute, entry.failureText);
        if (!status) {
            return status;
        }
    }
    return MS::kSuccess;
}

MStatus attributeAffectsReporting(const MObject& whenChanges, const MObject& isAffected,
                                  const char* failureText) {
    return reportCreation(MPxNode::attributeAffects(whenChanges, isAffected), failureText);
}

} // namespace weftrix
