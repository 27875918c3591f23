#pragma once

#include <maya/MTime.h>

#include "eval/Block.h"

#include <unordered_map>
#include <vector>

namespace wfhost {

// One request at a time other than the current one. Each node it touches gets a temporary block, a copy
// of the node's normal block with everything marked for evaluation; a plug evaluated once keeps its value
// for the rest of the request. The normal blocks are never written.
class ContextSession {
public:
    explicit ContextSession(const MTime& time) : time_(time) {}

    const MTime& time() const { return time_; }
    Block blockFor(Node& node);
    int users = 0;

private:
    MTime time_;
    std::unordered_map<Node*, std::vector<Slot>> blocks_;
};

} // namespace wfhost
