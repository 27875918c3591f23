#include "HostState.h"

#include "commands/HostCommands.h"
#include "nodes/BuiltInNodes.h"

namespace wfhost {

HostState& HostState::get() {
    static HostState state;
    // The built-in types register through the same calls as a plug-in's, which reach this function again.
    if (!state.started_) {
        state.started_ = true;
        registerBuiltInNodes(state.types);
        registerHostCommands(state.commands);
        state.scene.clear();
    }
    return state;
}

Node* HostState::currentNode() const {
    auto* node = static_cast<Node*>(currentNode_.lock().get());
    return node != nullptr && node->alive() ? node : nullptr;
}

void HostState::setCurrentNode(Node* node) {
    currentNode_ = node != nullptr ? node->weak_from_this() : std::weak_ptr<HostObject>();
}

} // namespace wfhost
