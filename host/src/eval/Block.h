#pragma once

#include <maya/MTime.h>

#include "graph/Slot.h"

#include <vector>

namespace wfhost {

class Node;
class ContextSession;

// A node's data block as one evaluation sees it: the node's own normal block, or the temporary block that
// a context session keeps for the node.
struct Block {
    Node* node = nullptr;
    std::vector<Slot>* slots = nullptr;
    ContextSession* session = nullptr;

    bool isNormal() const { return session == nullptr; }
};

} // namespace wfhost
