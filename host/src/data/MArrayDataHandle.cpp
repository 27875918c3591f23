/*
 * Walks and edits the elements of one array plug in a data block. The handle keeps a path and a
 * position, and looks the slot up again on each call instead of caching a pointer. The position
 * counts existing elements in index order, while logical indices are the map's keys and may have
 * gaps. To add or remove elements, take a builder, change it and pass it to set.
 */
#include <maya/MArrayDataHandle.h>

#include "eval/Block.h"
#include "graph/Node.h"
#include "graph/PlugPaths.h"
#include "values/StatusOut.h"

using wfhost::setStatus;
using wfhost::Slot;

Slot* MArrayDataHandle::arraySlot() const {
    if (block_ == nullptr || path_.attribute == nullptr) {
        return nullptr;
    }
    return wfhost::findSlot(*block_->slots, block_->node->nodeClass(), path_, true);
}

unsigned MArrayDataHandle::elementCount(MStatus* status) {
    const Slot* slot = arraySlot();
    setStatus(status, slot != nullptr ? MS::kSuccess : MS::kFailure);
    return slot != nullptr ? static_cast<unsigned>(slot->elements.size()) : 0;
}

MStatus MArrayDataHandle::jumpToElement(unsigned logicalIndex) {
    const Slot* slot = arraySlot();
    if (slot == nullptr) {
        return MS::kFailure;
    }
    const auto found = slot->elements.find(logicalIndex);
    if (found == slot->elements.end()) {
        return MS::kInvalidParameter;
    }
    // With logical indices 2, 5 and 9, a jump to 5 gives position 1.
    position_ = static_cast<unsigned>(std::distance(slot->elements.begin(), found));
    return MS::kSuccess;
}

MStatus MArrayDataHandle::jumpToArrayElement(unsigned physicalIndex) {
    if (physicalIndex >= elementCount()) {
        return MS::kInvalidParameter;
    }
    position_ = physicalIndex;
    return MS::kSuccess;
}

MStatus MArrayDataHandle::next() {
    const unsigned count = elementCount();
    // The position stops at count, one past the last element, where current and elementIndex fail.
    if (position_ < count) {
        ++position_;
    }
    return position_ < count ? MS::kSuccess : MS::kFailure;
}

unsigned MArrayDataHandle::elementIndex(MStatus* status) {
    const Slot* slot = arraySlot();
    if (slot == nullptr || position_ >= slot->elements.size()) {
        setStatus(status, MS::kFailure);
        return 0;
    }
    setStatus(status, MS::kSuccess);
    return std::next(slot->elements.begin(), position_)->first;
}

MDataHandle MArrayDataHandle::current(MStatus* status) {
    Slot* slot = arraySlot();
    if (slot == nullptr || position_ >= slot->elements.size()) {
        setStatus(status, MS::kFailure);
        return MDataHandle();
    }
    setStatus(status, MS::kSuccess);
    // Map iterators cannot jump, so reaching a position takes that many steps from the start.
    const auto entry = std::next(slot->elements.begin(), position_);
    return MDataHandle(block_, entry->second.get(), wfhost::elementPath(path_, entry->first));
}

MDataHandle MArrayDataHandle::inputValue(MStatus* status) {
    return current(status);
}
MDataHandle MArrayDataHandle::outputValue(MStatus* status) {
    return current(status);
}

MArrayDataBuilder MArrayDataHandle::builder(MStatus* status) {
    setStatus(status, arraySlot() != nullptr ? MS::kSuccess : MS::kFailure);
    return MArrayDataBuilder(block_, path_);
}

MStatus MArrayDataHandle::set(const MArrayDataBuilder& builder) {
    Slot* slot = arraySlot();
    // The attributes must match, or elements shaped for another attribute would land in this slot.
    if (slot == nullptr || builder.elements() == nullptr || builder.path().attribute != path_.attribute) {
        return MS::kFailure;
    }
    if (builder.elements() != &slot->elements) {
        // The whole element map is replaced, so indices absent from the builder disappear. The
        // builder's map is moved from and should not be relied on afterwards.
        slot->elements = std::move(*builder.elements());
    }
    // The old position may lie beyond the new element count.
    position_ = 0;
    return MS::kSuccess;
}

MStatus MArrayDataHandle::setClean() {
    if (arraySlot() == nullptr) {
        return MS::kFailure;
    }
    wfhost::markClean(*block_->slots, block_->node->nodeClass(), path_);
    return MS::kSuccess;
}

MStatus MArrayDataHandle::setAllClean() {
    return setClean();
}
