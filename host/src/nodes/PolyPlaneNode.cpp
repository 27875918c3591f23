// The plane creation node: its inputs and the plane mesh they make.
#include "nodes/PolyPlaneNode.h"

#include <maya/MDataBlock.h>
#include <maya/MDistance.h>

namespace wfhost {

MObject PolyPlaneNode::width;
MObject PolyPlaneNode::height;
MObject PolyPlaneNode::subdivisionsWidth;
MObject PolyPlaneNode::subdivisionsHeight;
MObject PolyPlaneNode::output;

MStatus PolyPlaneNode::initialize() {
    width = lengthAttribute("width", "w", 1.0);
    height = lengthAttribute("height", "h", 1.0);
    // At least one column and one row are needed, as planeMesh divides by both. The defaults of 10
    // by 10 make 11 x 11 = 121 points and 100 quads.
    subdivisionsWidth = countAttribute("subdivisionsWidth", "sw", 10, 1);
    subdivisionsHeight = countAttribute("subdivisionsHeight", "sh", 10, 1);
    output = outputAttribute();
    return addAttributes({&width, &height, &subdivisionsWidth, &subdivisionsHeight}, output);
}

MStatus PolyPlaneNode::compute(const MPlug& plug, MDataBlock& block) {
    if (plug != output) {
        return MS::kUnknownParameter;
    }
    // Sizes go in as centimetres. The width count becomes the columns along x and the height count
    // the rows along z, so the argument order matters.
    return setOutput(block, output,
                     planeMesh(block.inputValue(width).asDistance().asCentimeters(),
                               block.inputValue(height).asDistance().asCentimeters(),
                               block.inputValue(subdivisionsWidth).asInt(),
                               block.inputValue(subdivisionsHeight).asInt()));
}

} // namespace wfhost
