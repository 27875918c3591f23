/*
 * Collects array elements in a map of its own, keyed by logical index, so a compute can reshape an
 * array plug without touching the block's slots. One constructor starts empty from an attribute;
 * the other copies the elements already stored at a path. The result reaches the block when
 * MArrayDataHandle::set moves this map into the array's slot.
 */
#include <maya/MArrayDataBuilder.h>

#include <maya/MDataBlock.h>

#include "eval/Block.h"
#include "graph/Node.h"
#include "graph/PlugPaths.h"
#include "values/StatusOut.h"

using wfhost::Attribute;
using wfhost::setStatus;
using wfhost::Slot;

// The size argument is ignored because the map grows on demand. On a bad block or attribute the
// map is dropped, and that null pointer is what makes later calls fail.
MArrayDataBuilder::MArrayDataBuilder(MDataBlock* block, const MObject& attribute, unsigned, MStatus* status)
    : elements_(std::make_shared<std::map<unsigned, std::unique_ptr<Slot>>>()) {
    const auto* hostAttribute = wfhost::objectAs<Attribute>(attribute);
    if (block == nullptr || block->hostBlock() == nullptr || hostAttribute == nullptr ||
        !hostAttribute->flags.array || !block->hostBlock()->node->nodeClass().contains(*hostAttribute)) {
        setStatus(status, MS::kInvalidParameter);
        elements_.reset();
        return;
    }
    block_ = block->hostBlock();
    path_ = wfhost::attributePath(*hostAttribute);
    setStatus(status, MS::kSuccess);
}

MArrayDataBuilder::MArrayDataBuilder(wfhost::Block* block, const wfhost::PlugPath& path)
    : block_(block), path_(path), elements_(std::make_shared<std::map<unsigned, std::unique_ptr<Slot>>>()) {
    if (block_ == nullptr) {
        return;
    }
    if (const Slot* slot = wfhost::findSlot(*block_->slots, block_->node->nodeClass(), path_, false)) {
        // Slots are copied, not shared, so edits in the builder leave the block's elements alone.
        for (const auto& [index, element] : slot->elements) {
            elements_->emplace(index, std::make_unique<Slot>(*element));
        }
    }
}

MDataHandle MArrayDataBuilder::addElement(unsigned logicalIndex, MStatus* status) {
    if (!elements_ || path_.attribute == nullptr) {
        setStatus(status, MS::kFailure);
        return MDataHandle();
    }
    // An index already present keeps its slot and value; only a new one gets a slot made from the
    // attribute.
    auto& element = (*elements_)[logicalIndex];
    if (!element) {
        element = std::make_unique<Slot>(Slot::make(*path_.attribute, true, false));
    }
    setStatus(status, MS::kSuccess);
    return MDataHandle(block_, element.get(), wfhost::elementPath(path_, logicalIndex));
}

MDataHandle MArrayDataBuilder::addLast(MStatus* status) {
    // Gaps are not filled: with elements 2 and 5 the next index is 6, and an empty array starts at
    // 0.
    const unsigned next = (!elements_ || elements_->empty()) ? 0 : elements_->rbegin()->first + 1;
    return addElement(next, status);
}

MStatus MArrayDataBuilder::removeElement(unsigned logicalIndex) {
    if (!elements_ || elements_->erase(logicalIndex) == 0) {
        return MS::kFailure;
    }
    return MS::kSuccess;
}

unsigned MArrayDataBuilder::elementCount(MStatus* status) const {
    setStatus(status, elements_ ? MS::kSuccess : MS::kFailure);
    return elements_ ? static_cast<unsigned>(elements_->size()) : 0;
}

MStatus MArrayDataBuilder::growArray(unsigned) {
    return elements_ ? MS::kSuccess : MS::kFailure;
}
