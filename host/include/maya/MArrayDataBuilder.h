#pragma once

#include <maya/MDataHandle.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>

#include <wfhost/PlugPath.h>

#include <map>
#include <memory>

class MDataBlock;

// A new set of elements for an array, handed to MArrayDataHandle::set. Copies share the elements.
class MArrayDataBuilder {
public:
    MArrayDataBuilder() = default;
    MArrayDataBuilder(MDataBlock* block, const MObject& attribute, unsigned numElements,
                      MStatus* status = nullptr);
    MArrayDataBuilder(wfhost::Block* block, const wfhost::PlugPath& path);

    // The element at a logical index, made when it does not exist.
    MDataHandle addElement(unsigned logicalIndex, MStatus* status = nullptr);
    MDataHandle addLast(MStatus* status = nullptr);
    MStatus removeElement(unsigned logicalIndex);
    unsigned elementCount(MStatus* status = nullptr) const;
    MStatus growArray(unsigned amount);

    // The host's access to the elements.
    const wfhost::PlugPath& path() const { return path_; }
    std::map<unsigned, std::unique_ptr<wfhost::Slot>>* elements() const { return elements_.get(); }

private:
    wfhost::Block* block_ = nullptr;
    wfhost::PlugPath path_;
    std::shared_ptr<std::map<unsigned, std::unique_ptr<wfhost::Slot>>> elements_;
};
