// The cone creation node: its inputs and the cone mesh they make.
#include "nodes/PolyConeNode.h"

#include <maya/MDataBlock.h>
#include <maya/MDistance.h>

namespace wfhost {

MObject PolyConeNode::radius;
MObject PolyConeNode::height;
MObject PolyConeNode::subdivisionsAxis;
MObject PolyConeNode::subdivisionsHeight;
MObject PolyConeNode::output;

MStatus PolyConeNode::initialize() {
    radius = lengthAttribute("radius", "r", 1.0);
    height = lengthAttribute("height", "h", 2.0);
    // Three sectors are the fewest that give the base polygon an area.
    subdivisionsAxis = countAttribute("subdivisionsAxis", "sa", 20, 3);
    // One band is enough: the base ring then joins the apex directly. The defaults of 20 sectors
    // and 1 band make 21 points, 20 side triangles and the base polygon.
    subdivisionsHeight = countAttribute("subdivisionsHeight", "sh", 1, 1);
    output = outputAttribute();
    return addAttributes({&radius, &height, &subdivisionsAxis, &subdivisionsHeight}, output);
}

MStatus PolyConeNode::compute(const MPlug& plug, MDataBlock& block) {
    if (plug != output) {
        return MS::kUnknownParameter;
    }
    // Lengths are passed in centimetres, Maya's internal unit, whatever unit the UI shows.
    return setOutput(block, output,
                     coneMesh(block.inputValue(radius).asDistance().asCentimeters(),
                              block.inputValue(height).asDistance().asCentimeters(),
                              block.inputValue(subdivisionsAxis).asInt(),
                              block.inputValue(subdivisionsHeight).asInt()));
}

} // namespace wfhost
