#pragma once

#include <maya/MArrayDataHandle.h>
#include <maya/MDGContext.h>
#include <maya/MDataHandle.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MStatus.h>

namespace wfhost {
struct Block;
}

// A node's values as its compute sees them, at the evaluation's context. inputValue evaluates the plug
// first; outputValue only gives access. Writes through handles neither dirty nor compute anything.
class MDataBlock {
public:
    explicit MDataBlock(wfhost::Block* block) : block_(block) {}

    MDataHandle inputValue(const MPlug& plug, MStatus* status = nullptr);
    MDataHandle inputValue(const MObject& attribute, MStatus* status = nullptr);
    MDataHandle outputValue(const MPlug& plug, MStatus* status = nullptr);
    MDataHandle outputValue(const MObject& attribute, MStatus* status = nullptr);
    MArrayDataHandle inputArrayValue(const MPlug& plug, MStatus* status = nullptr);
    MArrayDataHandle inputArrayValue(const MObject& attribute, MStatus* status = nullptr);
    MArrayDataHandle outputArrayValue(const MPlug& plug, MStatus* status = nullptr);
    MArrayDataHandle outputArrayValue(const MObject& attribute, MStatus* status = nullptr);

    MStatus setClean(const MPlug& plug);
    MStatus setClean(const MObject& attribute);
    // Answers without evaluating.
    bool isClean(const MPlug& plug, MStatus* status = nullptr);
    bool isClean(const MObject& attribute, MStatus* status = nullptr);
    MDGContext context();

    wfhost::Block* hostBlock() const { return block_; }

private:
    bool plugOnThisNode(const MPlug& plug) const;
    wfhost::PlugPath pathOf(const MObject& attribute, MStatus* status) const;

    wfhost::Block* block_;
};
