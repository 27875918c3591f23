/*
 * Gives a node's compute access to the values held in one evaluation block. Each request first
 * becomes a PlugPath, from a plug that must belong to this block's node or from an attribute that
 * the node's class must contain. Input requests then go through the evaluator's pull, while output
 * requests go straight to the stored slot. Array requests return a handle that carries the path
 * and finds the slot itself. setClean and isClean work on the same slots, found by the same paths.
 */
#include <maya/MDataBlock.h>

#include "HostState.h"
#include "eval/Block.h"
#include "graph/Node.h"
#include "graph/PlugPaths.h"
#include "values/StatusOut.h"

using wfhost::Attribute;
using wfhost::PlugPath;
using wfhost::setStatus;
using wfhost::Slot;

// Checks the block first, so callers may dereference block_ once this returns true.
bool MDataBlock::plugOnThisNode(const MPlug& plug) const {
    return block_ != nullptr && plug.hostNode() == block_->node && plug.path().attribute != nullptr;
}

// Returns a path with a null attribute on failure. Callers test that attribute, and a non-null one
// also proves that block_ is set.
PlugPath MDataBlock::pathOf(const MObject& attribute, MStatus* status) const {
    const auto* hostAttribute = wfhost::objectAs<Attribute>(attribute);
    if (block_ == nullptr || hostAttribute == nullptr ||
        !block_->node->nodeClass().contains(*hostAttribute)) {
        setStatus(status, MS::kInvalidParameter);
        return PlugPath{};
    }
    setStatus(status, MS::kSuccess);
    return wfhost::attributePath(*hostAttribute);
}

namespace {

MDataHandle pulled(wfhost::Block* block, const PlugPath& path, MStatus* status) {
    MStatus result;
    Slot* slot = wfhost::HostState::get().evaluator.pull(*block->node, path, *block, &result);
    // A missing slot overrides the evaluator's status. When a slot exists the evaluator's own
    // status is passed on, so a caller can receive a usable handle together with a failure status
    // and has to check both.
    setStatus(status, slot != nullptr ? result : MStatus(MS::kInvalidParameter));
    return slot != nullptr ? MDataHandle(block, slot, path) : MDataHandle();
}

// Finds the slot without asking the evaluator for anything, since an output is about to be written
// by the compute itself. Pulling it here would request the very value being computed.
MDataHandle stored(wfhost::Block* block, const PlugPath& path, MStatus* status) {
    Slot* slot = wfhost::findSlot(*block->slots, block->node->nodeClass(), path, true);
    setStatus(status, slot != nullptr ? MS::kSuccess : MS::kInvalidParameter);
    return slot != nullptr ? MDataHandle(block, slot, path) : MDataHandle();
}

} // namespace

MDataHandle MDataBlock::inputValue(const MPlug& plug, MStatus* status) {
    if (!plugOnThisNode(plug)) {
        setStatus(status, MS::kInvalidParameter);
        return MDataHandle();
    }
    return pulled(block_, plug.path(), status);
}

MDataHandle MDataBlock::inputValue(const MObject& attribute, MStatus* status) {
    const PlugPath path = pathOf(attribute, status);
    return path.attribute != nullptr ? pulled(block_, path, status) : MDataHandle();
}

MDataHandle MDataBlock::outputValue(const MPlug& plug, MStatus* status) {
    if (!plugOnThisNode(plug)) {
        setStatus(status, MS::kInvalidParameter);
        return MDataHandle();
    }
    return stored(block_, plug.path(), status);
}

MDataHandle MDataBlock::outputValue(const MObject& attribute, MStatus* status) {
    const PlugPath path = pathOf(attribute, status);
    return path.attribute != nullptr ? stored(block_, path, status) : MDataHandle();
}

MArrayDataHandle MDataBlock::inputArrayValue(const MPlug& plug, MStatus* status) {
    if (!plugOnThisNode(plug) || !wfhost::isArrayPlug(plug.path())) {
        setStatus(status, MS::kInvalidParameter);
        return MArrayDataHandle();
    }
    // The handle is needed only for its side effect and its null test: the pull brings the array
    // up to date before the array handle starts reading elements by path.
    const MDataHandle whole = pulled(block_, plug.path(), status);
    return whole.isNull() ? MArrayDataHandle() : MArrayDataHandle(block_, plug.path(), true);
}

MArrayDataHandle MDataBlock::inputArrayValue(const MObject& attribute, MStatus* status) {
    const PlugPath path = pathOf(attribute, status);
    // pathOf may already have reported success for an attribute that is not an array, so the
    // status is set again here.
    if (path.attribute == nullptr || !wfhost::isArrayPlug(path)) {
        setStatus(status, MS::kInvalidParameter);
        return MArrayDataHandle();
    }
    const MDataHandle whole = pulled(block_, path, status);
    return whole.isNull() ? MArrayDataHandle() : MArrayDataHandle(block_, path, true);
}

MArrayDataHandle MDataBlock::outputArrayValue(const MPlug& plug, MStatus* status) {
    if (!plugOnThisNode(plug) || !wfhost::isArrayPlug(plug.path())) {
        setStatus(status, MS::kInvalidParameter);
        return MArrayDataHandle();
    }
    setStatus(status, MS::kSuccess);
    // No slot is looked up yet, so success here means only that the plug is valid. A slot that
    // cannot be found shows up later, in the array handle's own calls.
    return MArrayDataHandle(block_, plug.path(), false);
}

MArrayDataHandle MDataBlock::outputArrayValue(const MObject& attribute, MStatus* status) {
    const PlugPath path = pathOf(attribute, status);
    if (path.attribute == nullptr || !wfhost::isArrayPlug(path)) {
        setStatus(status, MS::kInvalidParameter);
        return MArrayDataHandle();
    }
    return MArrayDataHandle(block_, path, false);
}

MStatus MDataBlock::setClean(const MPlug& plug) {
    if (!plugOnThisNode(plug)) {
        return MS::kInvalidParameter;
    }
    wfhost::markClean(*block_->slots, block_->node->nodeClass(), plug.path());
    return MS::kSuccess;
}

MStatus MDataBlock::setClean(const MObject& attribute) {
    MStatus status;
    const PlugPath path = pathOf(attribute, &status);
    // When pathOf fails, nothing is marked and its kInvalidParameter is returned.
    if (path.attribute != nullptr) {
        wfhost::markClean(*block_->slots, block_->node->nodeClass(), path);
    }
    return status;
}

bool MDataBlock::isClean(const MPlug& plug, MStatus* status) {
    if (!plugOnThisNode(plug)) {
        setStatus(status, MS::kInvalidParameter);
        return false;
    }
    const Slot* slot = wfhost::findSlot(*block_->slots, block_->node->nodeClass(), plug.path(), false);
    setStatus(status, MS::kSuccess);
    // A plug without a slot has nothing waiting to be evaluated and counts as clean. An invalid
    // plug returns false as well as an error, so false alone does not prove that the value is
    // dirty.
    return slot == nullptr || !slot->needsEvaluation();
}

bool MDataBlock::isClean(const MObject& attribute, MStatus* status) {
    const PlugPath path = pathOf(attribute, status);
    if (path.attribute == nullptr) {
        return false;
    }
    const Slot* slot = wfhost::findSlot(*block_->slots, block_->node->nodeClass(), path, false);
    return slot == nullptr || !slot->needsEvaluation();
}

MDGContext MDataBlock::context() {
    // A handle without a block gets the default context, just like a block in the normal context;
    // other blocks report the time of their session.
    if (block_ == nullptr || block_->isNormal()) {
        return MDGContext();
    }
    return MDGContext(block_->session->time());
}
