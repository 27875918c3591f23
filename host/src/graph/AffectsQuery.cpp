// Answers which attributes a node type declared an attribute to affect.
#include <wfhost/AffectsQuery.h>

#include "graph/Node.h"
#include "values/HostObject.h"

namespace wfhost {

std::vector<MObject> affectedAttributes(const MObject& node, const MObject& whenChanges) {
    std::vector<MObject> affected;
    const auto* hostNode = objectAs<Node>(node);
    const auto* attribute = objectAs<Attribute>(whenChanges);
    if (hostNode == nullptr || attribute == nullptr) {
        return affected;
    }
    for (const Attribute* target : hostNode->nodeClass().affected(*attribute)) {
        affected.push_back(handleOf(*target));
    }
    return affected;
}

} // namespace wfhost
