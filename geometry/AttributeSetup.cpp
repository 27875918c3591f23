// Adds a node type's attributes and affects pairs, reporting the first step that fails.
#include "geometry/AttributeSetup.h"

#include <maya/MPxNode.h>

// Nothing is rolled back on a failure: the attributes added before it stay on the node type. An
// empty list succeeds.
MStatus addAttributes(std::initializer_list<MObject> attributes) {
    for (const MObject& attribute : attributes) {
        const MStatus status = MPxNode::addAttribute(attribute);
        if (!status) {
            status.perror("addAttribute");
            return status;
        }
    }
    return MS::kSuccess;
}

MStatus declareAffects(std::initializer_list<std::pair<MObject, MObject>> pairs) {
    // Maya accepts a pair only when both attributes already belong to the node type, so
    // addAttributes has to run first.
    for (const auto& [cause, effect] : pairs) {
        const MStatus status = MPxNode::attributeAffects(cause, effect);
        if (!status) {
            status.perror("attributeAffects");
            return status;
        }
    }
    return MS::kSuccess;
}
