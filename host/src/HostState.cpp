#include "HostState.h"

#include "nodes/BuiltInNodes.h"

namespace wfhost {

HostState& HostState::get() {
    static HostState state;
    // The built-in types register through the same calls as a plug-in's, which reach this function again.
    if (!state.started_) {
        state.started_ = true;
        registerBuiltInNodes(state.types);
        state.scene.clear();
    }
    return state;
}

} // namespace wfhost
