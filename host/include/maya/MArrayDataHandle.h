#pragma once

#include <maya/MArrayDataBuilder.h>
#include <maya/MDataHandle.h>
#include <maya/MStatus.h>

// Walks the elements of an array plug in a data block, in ascending logical order.
class MArrayDataHandle {
public:
    MArrayDataHandle() = default;
    MArrayDataHandle(wfhost::Block* block, const wfhost::PlugPath& path, bool input)
        : block_(block), path_(path), input_(input) {}

    unsigned elementCount(MStatus* status = nullptr);
    // Moves to the element with this logical index; fails when there is none.
    MStatus jumpToElement(unsigned logicalIndex);
    MStatus jumpToArrayElement(unsigned physicalIndex);
    MStatus next();
    unsigned elementIndex(MStatus* status = nullptr);
    MDataHandle inputValue(MStatus* status = nullptr);
    MDataHandle outputValue(MStatus* status = nullptr);
    MArrayDataBuilder builder(MStatus* status = nullptr);
    // Replaces the array's elements by the builder's.
    MStatus set(const MArrayDataBuilder& builder);
    MStatus setClean();
    MStatus setAllClean();

private:
    wfhost::Slot* arraySlot() const;
    MDataHandle current(MStatus* status);

    wfhost::Block* block_ = nullptr;
    wfhost::PlugPath path_;
    bool input_ = false;
    unsigned position_ = 0;
};
