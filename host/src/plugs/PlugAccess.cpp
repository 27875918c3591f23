/*
 * Carries plug reads and writes between callers and the evaluator. A read pulls the plug in the
 * block for its context, while a write puts the value in the block that fits the running compute,
 * then marks it clean and dirties dependents. Both refuse a node that is no longer alive.
 */
#include "plugs/PlugAccess.h"

#include "HostState.h"
#include "eval/Dirty.h"
#include "graph/Node.h"
#include "graph/PlugPaths.h"
#include "graph/ValueAccess.h"

namespace wfhost {

MStatus readPlug(const MPlug& plug, const MDGContext& context, const std::function<void(const Slot&)>& read) {
    Node* node = plug.hostNode();
    if (node == nullptr || !node->alive()) {
        return MS::kFailure;
    }
    Evaluator& evaluator = HostState::get().evaluator;
    // A context at another time gets its own session, so its values stay out of the node's normal
    // slots.
    ContextSession* session = context.isNormal() ? nullptr : evaluator.openSession(context.getTime());
    MStatus status;
    const Slot* slot = evaluator.pull(*node, plug.path(), evaluator.blockFor(*node, session), &status);
    // The slot may live in the session's block, so it has to be read before the session is
    // released.
    if (slot != nullptr) {
        read(*slot);
    }
    if (session != nullptr) {
        evaluator.releaseSession(session);
    }
    return slot != nullptr ? status : MStatus(MS::kInvalidParameter);
}

MStatus writePlug(const MPlug& plug, const std::function<bool(Slot&, const Attribute&)>& write) {
    Node* node = plug.hostNode();
    if (node == nullptr || !node->alive()) {
        return MS::kFailure;
    }
    // A compute at another time writes its own node's plugs into that evaluation's block: the normal
    // values and their clean flags belong to the current time.
    const Block* computing = HostState::get().evaluator.computeBlockOf(*node);
    const bool atOtherTime = computing != nullptr && !computing->isNormal();
    std::vector<Slot>& slots = atOtherTime ? *computing->slots : node->slots();
    const PlugPath& path = plug.path();
    Slot* slot = findSlot(slots, node->nodeClass(), path, true);
    if (slot == nullptr) {
        return MS::kInvalidParameter;
    }
    // A refused value returns before the plug is marked clean or anything downstream is dirtied.
    if (!write(*slot, *path.attribute)) {
        return MS::kInvalidParameter;
    }
    markClean(slots, node->nodeClass(), path);
    if (!atOtherTime) {
        propagateChange(*node, path);
    }
    return MS::kSuccess;
}

MStatus writePlugNumber(const MPlug& plug, double number) {
    const bool userSet = !HostState::get().evaluator.insideCompute();
    return writePlug(plug, [&](Slot& slot, const Attribute& attribute) {
        if (attribute.isCompound() || attribute.kind == AttributeKind::Typed ||
            attribute.kind == AttributeKind::Message || attribute.kind == AttributeKind::Matrix) {
            return false;
        }
        // With a hard maximum of 10, setting 25 stores 10 when a user does it and 25 when a
        // compute does.
        writeNumber(slot.value, attribute, userSet ? clampToLimits(attribute, number) : number);
        return true;
    });
}

} // namespace wfhost
