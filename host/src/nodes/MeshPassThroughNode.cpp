// The pass-through mesh modifier: its output is its input mesh.
#include "nodes/MeshPassThroughNode.h"

#include <maya/MDataBlock.h>
#include <maya/MFnTypedAttribute.h>

namespace wfhost {

MObject MeshPassThroughNode::input;
MObject MeshPassThroughNode::output;

MStatus MeshPassThroughNode::initialize() {
    MFnTypedAttribute fn;
    input = fn.create("input", "in", MFnData::kMesh);
    output = fn.create("output", "out", MFnData::kMesh);
    // Both flags act on the attribute created last, so `input` stays writable and storable.
    fn.setWritable(false);
    fn.setStorable(false);
    for (const MObject* attribute : {&input, &output}) {
        const MStatus status = addAttribute(*attribute);
        if (!status) {
            return status;
        }
    }
    return attributeAffects(input, output);
}

MStatus MeshPassThroughNode::compute(const MPlug& plug, MDataBlock& block) {
    if (plug != output) {
        return MS::kUnknownParameter;
    }
    // The input's data object goes straight to the output and no mesh is built here. Marking the
    // output clean records that this request has been answered.
    block.outputValue(output).set(block.inputValue(input).data());
    block.setClean(output);
    return MS::kSuccess;
}

} // namespace wfhost
