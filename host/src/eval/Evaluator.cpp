/*
 * Brings a plug up to date on demand, in the node's normal block or in a session's temporary one.
 * pull is the way in: it returns a clean slot at once, and otherwise copies from the pulled
 * source, runs the compute or goes down to the plug's parts. inProgress_ lists the requests being
 * worked on and so reveals cycles, while computing_ is the stack of running user computes. A
 * nested evaluation may reshape a block, so slot pointers must be looked up again after it.
 */
#include "eval/Evaluator.h"

#include <maya/MDataBlock.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>

#include "eval/DagMatrices.h"
#include "eval/UnitConversion.h"
#include "graph/BaseAttributes.h"
#include "graph/Node.h"
#include "graph/PlugPaths.h"
#include "values/StatusOut.h"

#include <algorithm>

namespace wfhost {

bool Evaluator::inProgress(const Request& request) const {
    return std::find(inProgress_.begin(), inProgress_.end(), request) != inProgress_.end();
}

Block Evaluator::blockFor(Node& node, ContextSession* session) {
    return session != nullptr ? session->blockFor(node) : Block{&node, &node.slots(), nullptr};
}

ContextSession* Evaluator::openSession(const MTime& time) {
    for (const auto& session : sessions_) {
        if (session->time() == time) {
            ++session->users;
            return session.get();
        }
    }
    sessions_.push_back(std::make_unique<ContextSession>(time));
    sessions_.back()->users = 1;
    return sessions_.back().get();
}

void Evaluator::closeSession(ContextSession* session) {
    // Each openSession must be paired with one closeSession or releaseSession, and the session is
    // destroyed when its last user leaves.
    if (--session->users > 0) {
        return;
    }
    std::erase_if(sessions_, [&](const auto& open) { return open.get() == session; });
}

void Evaluator::releaseSession(ContextSession* session) {
    if (computing_.empty()) {
        closeSession(session);
    } else {
        computing_.back().heldSessions.push_back(session);
    }
}

const Block* Evaluator::computeBlockOf(const Node& node) const {
    // Only the innermost compute counts. A compute of this node that is waiting for another node's
    // compute gives null.
    return !computing_.empty() && computing_.back().block.node == &node ? &computing_.back().block : nullptr;
}

Slot* Evaluator::pull(Node& node, const PlugPath& path, const Block& block, MStatus* status) {
    setStatus(status, MS::kSuccess);
    const NodeClass& nodeClass = node.nodeClass();
    Slot* slot = findSlot(*block.slots, nodeClass, path, true);
    if (slot == nullptr) {
        setStatus(status, MS::kInvalidParameter);
        return nullptr;
    }
    if (!slot->needsEvaluation()) {
        return slot;
    }
    // The slots pointer is part of the request, so reading a plug at another time while its normal
    // value is being evaluated does not count as a cycle.
    const Request request{&node, path, block.slots};
    if (inProgress(request)) {
        // The cycle is broken here by returning the value the slot holds now; the status stays
        // kSuccess.
        warnCycle(node, path);
        return slot;
    }
    // A source is looked for first, so a connected plug takes its value from there even when the
    // node could compute it.
    if (const auto source = sourceOf(node, path)) {
        inProgress_.push_back(request);
        const Block sourceBlock = blockFor(*source->node, block.session);
        MStatus sourceStatus;
        const Slot* from = pull(*source->node, source->path, sourceBlock, &sourceStatus);
        inProgress_.pop_back();
        // The source's evaluation may have reshaped this block (a builder replacing elements).
        slot = findSlot(*block.slots, nodeClass, path, true);
        // If the source plug names no value, this plug keeps its old value and stays dirty.
        if (from != nullptr) {
            copyInto(*slot, *path.attribute, isArrayPlug(path), *from, *source->path.attribute,
                     isArrayPlug(source->path));
            markClean(*block.slots, nodeClass, path);
        }
        setStatus(status, sourceStatus);
        return slot;
    }
    if (nodeClass.isComputed(*path.attribute)) {
        const MStatus result = compute(node, path, block);
        slot = findSlot(*block.slots, nodeClass, path, true);
        // With kUnknownParameter nothing computes this plug, so the stored value stands and counts
        // as clean.
        if (result == MS::kSuccess || result == MS::kUnknownParameter) {
            markClean(*block.slots, nodeClass, path);
        } else {
            // A failed compute leaves the plug dirty, to be tried again at the next read.
            setStatus(status, result);
        }
        return slot;
    }
    // Neither connected nor computed: the parts below may be, each on its own.
    if (isArrayPlug(path)) {
        // The indices are collected first, because pulling an element may change the map that
        // holds them.
        std::vector<unsigned> indices;
        for (const auto& entry : slot->elements) {
            indices.push_back(entry.first);
        }
        for (const unsigned index : indices) {
            pull(node, elementPath(path, index), block);
        }
    } else {
        for (const auto& child : path.attribute->children) {
            pull(node, childPath(path, *child), block);
        }
    }
    slot = findSlot(*block.slots, nodeClass, path, true);
    // Clears this slot's own flag only. The parts were handled by their own pulls, and one whose
    // compute failed must stay dirty.
    slot->dirty = false;
    return slot;
}

std::optional<Evaluator::Source> Evaluator::sourceOf(Node& node, const PlugPath& path) const {
    for (const auto& connection : node.incoming) {
        if (connection->destinationPath == path) {
            return Source{connection->source, connection->sourcePath};
        }
    }
    // With no connection to the plug itself, one to a plug above it serves. If a compound is
    // connected whole, its second child reads the second child of the source.
    for (const auto& connection : node.incoming) {
        if (isAncestorOrSelf(connection->destinationPath, path)) {
            if (auto mapped = mapBelow(connection->destinationPath, path, connection->sourcePath)) {
                return Source{connection->source, *mapped};
            }
        }
    }
    // An unconnected parentMatrix element reads the DAG parent's worldMatrix at the same index, so
    // a world matrix is evaluated up the hierarchy, one parent at a time.
    if (node.dagParent != nullptr && path.attribute == BaseAttributes::get().parentMatrix.get() &&
        isElementPlug(path)) {
        return Source{node.dagParent, elementPath(attributePath(*BaseAttributes::get().worldMatrix),
                                                  static_cast<unsigned>(ownIndex(path)))};
    }
    return std::nullopt;
}

MStatus Evaluator::compute(Node& node, const PlugPath& path, const Block& block) {
    if (BaseAttributes::get().isHostComputed(*path.attribute)) {
        inProgress_.push_back(Request{&node, path, block.slots});
        const MStatus result = computeDagMatrices(*this, node, path, block);
        inProgress_.pop_back();
        return result;
    }
    if (node.user() == nullptr) {
        return MS::kUnknownParameter;
    }
    // A node that does not compute a child or element is asked for its parent, then for the array.
    PlugPath target = path;
    while (true) {
        const Request request{&node, target, block.slots};
        // pull has already checked the first target. A parent that is in progress is being
        // evaluated further up the stack, and asking for it again could recurse without end.
        if (!(target == path) && inProgress(request)) {
            return MS::kUnknownParameter;
        }
        inProgress_.push_back(request);
        const MStatus result = runCompute(node, target, block);
        inProgress_.pop_back();
        if (result != MS::kUnknownParameter) {
            return result;
        }
        const auto parent = parentPath(target);
        if (!parent) {
            return result;
        }
        // So a[2].x is followed by a[2] and then by a, until a compute returns something other
        // than kUnknownParameter or no parent is left.
        target = *parent;
    }
}

MStatus Evaluator::runCompute(Node& node, const PlugPath& path, const Block& block) {
    Block current = block;
    MDataBlock data(&current);
    const MPlug plug(std::static_pointer_cast<Node>(node.shared_from_this()), path);
    computing_.push_back({block, {}});
    const MStatus result = node.user()->compute(plug, data);
    // Moved out before pop_back destroys the frame that holds the list. The sessions are closed
    // only now, after the compute can no longer read from their blocks.
    const std::vector<ContextSession*> held = std::move(computing_.back().heldSessions);
    computing_.pop_back();
    for (ContextSession* session : held) {
        closeSession(session);
    }
    return result;
}

void Evaluator::copyInto(Slot& destination, const Attribute& destinationAttribute, bool destinationIsArray,
                         const Slot& source, const Attribute& sourceAttribute, bool sourceIsArray) {
    // An array replaces an array whole: if the destination has elements 0 and 1 and the source 1
    // and 5, the destination ends with 1 and 5.
    if (destinationIsArray && sourceIsArray) {
        destination.elements.clear();
        for (const auto& [index, element] : source.elements) {
            destination.elements.emplace(index, std::make_unique<Slot>(*element));
        }
        return;
    }
    destination.value = convertValue(source.value, sourceAttribute, destinationAttribute);
    // When just one side is an array, there are no matching parts, so only the value is copied.
    if (destinationIsArray || sourceIsArray) {
        return;
    }
    // Children are paired by position, not by name. With three in the destination and two in the
    // source, the third keeps what it had.
    const std::size_t children = std::min(destination.children.size(), source.children.size());
    for (std::size_t i = 0; i < children; ++i) {
        const Attribute& destinationChild = *destinationAttribute.children[i];
        const Attribute& sourceChild = *sourceAttribute.children[i];
        copyInto(destination.children[i], destinationChild, destinationChild.flags.array, source.children[i],
                 sourceChild, sourceChild.flags.array);
    }
}

void Evaluator::warnCycle(const Node& node, const PlugPath& path) const {
    MGlobal::displayWarning(MString("Cycle on '") + plugName(node, path).c_str() +
                            "' may not evaluate as expected.");
}

} // namespace wfhost
