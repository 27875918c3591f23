// The viewport's redraw after the current time moves: every displayed mesh shape pulls its geometry.
#include "DisplayedGeometry.h"

#include "HostState.h"
#include "dag/DagQueries.h"
#include "graph/BaseAttributes.h"
#include "graph/PlugPaths.h"
#include "graph/ValueAccess.h"
#include "plugs/PlugAccess.h"

namespace wfhost {

namespace {

bool isOn(Node& node, const Attribute& flag) {
    bool on = false;
    const MPlug plug(std::static_pointer_cast<Node>(node.shared_from_this()), attributePath(flag));
    readPlug(plug, MDGContext::fsNormal, [&](const Slot& slot) { on = readNumber(slot.value, flag) != 0.0; });
    return on;
}

bool isDisplayed(Node& shape) {
    const BaseAttributes& base = BaseAttributes::get();
    if (isOn(shape, *base.intermediateObject)) {
        return false;
    }
    for (Node* node = &shape; node != nullptr; node = node->dagParent) {
        if (!isOn(*node, *base.visibility)) {
            return false;
        }
    }
    return true;
}

void refreshDisplayedGeometry() {
    const HostState& host = HostState::get();
    if (!host.displayRefresh || host.readingScene > 0) {
        return;
    }
    // A copy: a compute may create or delete nodes while the shapes are drawn.
    const auto nodes = host.scene.nodes();
    for (const auto& node : nodes) {
        if (node->alive() && node->apiType() == MFn::kMesh && isDisplayed(*node)) {
            dataOf(*node, "outMesh");
        }
    }
}

} // namespace

void moveCurrentTime(const MTime& time) {
    HostState::get().scene.setCurrentTime(time);
    refreshDisplayedGeometry();
}

} // namespace wfhost
