// Attributes of one node: the double attributes that addAttr makes and scene files keep.
#include "graph/DynamicAttributes.h"

#include <maya/MFnNumericAttribute.h>

#include "graph/Node.h"
#include "graph/Scene.h"

namespace wfhost {

bool addDynamicDouble(Node& node, const std::string& longName, const std::string& shortName, double initial) {
    MFnNumericAttribute numeric;
    MStatus status;
    const MObject attribute =
        numeric.create(longName.c_str(), shortName.c_str(), MFnNumericData::kDouble, initial, &status);
    auto hostAttribute = sharedAs<Attribute>(attribute);
    // The tests run from left to right, so a failed create or an empty handle ends here before the
    // node is touched.
    return status && hostAttribute && node.addDynamicAttribute(hostAttribute);
}

bool isPlainDouble(const Attribute& attribute) {
    // The array flag is tested too, because an array of doubles has the right kind and type but
    // holds more than one number.
    return attribute.kind == AttributeKind::Numeric && attribute.numericType == MFnNumericData::kDouble &&
           attribute.children.empty() && !attribute.flags.array;
}

std::string dynamicAttributeWithoutSavedForm(const Scene& scene) {
    for (const auto& node : scene.nodes()) {
        for (const Attribute* attribute : node->nodeClass().dynamicAttributes()) {
            // The search stops at the first attribute that fails the test, in scene order: a
            // double array `weights` on node `blend` gives "blend.weights".
            if (!isPlainDouble(*attribute)) {
                return node->name() + "." + attribute->longName;
            }
        }
    }
    return std::string();
}

} // namespace wfhost
