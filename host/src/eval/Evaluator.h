#pragma once

#include <maya/MStatus.h>
#include <maya/MTime.h>

#include "eval/Block.h"
#include "eval/ContextSession.h"
#include "graph/Connection.h"

#include <memory>
#include <optional>
#include <vector>

namespace wfhost {

class Node;

// The lazy pull: a plug that needs evaluation takes its value from its source when it is connected, from
// the node's compute when it is computed, and otherwise is clean as it stands.
class Evaluator {
public:
    // Evaluates the plug in the block and returns its slot; null when the plug names no value.
    Slot* pull(Node& node, const PlugPath& path, const Block& block, MStatus* status = nullptr);
    // The normal block of a node, or its block in the session.
    Block blockFor(Node& node, ContextSession* session);

    // Sessions for requests at another time; a request at a time that is already being evaluated joins
    // that session, so nested reads see one consistent set of values.
    ContextSession* openSession(const MTime& time);
    void closeSession(ContextSession* session);
    // Closes a session that a read opened; inside a compute, only once that compute returns, so that
    // several reads at one other time within one compute share one evaluation of each node.
    void releaseSession(ContextSession* session);

    bool insideCompute() const { return !inProgress_.empty(); }
    // The block of the compute that runs now when it computes this node, else null.
    const Block* computeBlockOf(const Node& node) const;

private:
    struct Request {
        Node* node;
        PlugPath path;
        const std::vector<Slot>* slots;
        bool operator==(const Request& other) const = default;
    };
    struct Source {
        Node* node;
        PlugPath path;
    };

    bool inProgress(const Request& request) const;
    std::optional<Source> sourceOf(Node& node, const PlugPath& path) const;
    MStatus compute(Node& node, const PlugPath& path, const Block& block);
    MStatus runCompute(Node& node, const PlugPath& path, const Block& block);
    void copyInto(Slot& destination, const Attribute& destinationAttribute, bool destinationIsArray,
                  const Slot& source, const Attribute& sourceAttribute, bool sourceIsArray);
    void warnCycle(const Node& node, const PlugPath& path) const;

    struct ComputeFrame {
        Block block;
        std::vector<ContextSession*> heldSessions;
    };

    std::vector<Request> inProgress_;
    std::vector<ComputeFrame> computing_;
    std::vector<std::unique_ptr<ContextSession>> sessions_;
};

} // namespace wfhost
