/*
 * Makes a node's temporary block at the first request and returns the same one after that.
 */
#include "eval/ContextSession.h"

#include "graph/Node.h"

namespace wfhost {

Block ContextSession::blockFor(Node& node) {
    auto found = blocks_.find(&node);
    if (found == blocks_.end()) {
        std::vector<Slot> copy = node.slots();
        for (Slot& slot : copy) {
            slot.setDirtyTree(true);
        }
        found = blocks_.emplace(&node, std::move(copy)).first;
    }
    // The pointer to the slots stays valid when more nodes are added, because unordered_map does
    // not move its elements on a rehash.
    return Block{&node, &found->second, this};
}

} // namespace wfhost
