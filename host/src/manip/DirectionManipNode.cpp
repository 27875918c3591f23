/*
 * Makes direction manipulator nodes under a container node and holds the list of type ids that
 * have manipulators. The nodes share one built-in class, which is built on first use and kept
 * outside the type registry.
 */
#include "graph/BaseAttributes.h"
#include "graph/Node.h"
#include "manip/ManipState.h"

namespace wfhost {

namespace {

std::shared_ptr<const NodeClass> directionManipClass() {
    static const std::shared_ptr<const NodeClass> shared = [] {
        auto nodeClass = std::make_shared<NodeClass>();
        nodeClass->typeName = "directionManip";
        nodeClass->kind = MPxNode::kManipulatorNode;
        nodeClass->apiType = MFn::kDirectionManip;
        nodeClass->isDag = true;
        nodeClass->builtIn = true;
        nodeClass->creator = [] { return new DirectionManipNode(); };
        BaseAttributes::get().addTo(*nodeClass, true);
        nodeClass->finish();
        return nodeClass;
    }();
    return shared;
}

} // namespace

std::shared_ptr<Node> makeDirectionManip(Node& container, const std::string& name) {
    // The container's child list gets only a raw pointer, so the caller must hold the returned
    // shared_ptr for as long as the node is needed.
    auto node = std::make_shared<Node>(directionManipClass(), name);
    node->construct();
    static_cast<DirectionManipNode*>(node->user())->name = name;
    node->dagParent = &container;
    container.dagChildren.push_back(node.get());
    return node;
}

std::vector<unsigned>& manipConnectTable() {
    static std::vector<unsigned> table;
    return table;
}

} // namespace wfhost
