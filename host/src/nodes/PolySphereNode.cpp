// The sphere creation node: its inputs and the sphere mesh they make.
#include "nodes/PolySphereNode.h"

#include <maya/MDataBlock.h>
#include <maya/MDistance.h>

namespace wfhost {

MObject PolySphereNode::radius;
MObject PolySphereNode::subdivisionsAxis;
MObject PolySphereNode::subdivisionsHeight;
MObject PolySphereNode::output;

MStatus PolySphereNode::initialize() {
    radius = lengthAttribute("radius", "r", 1.0);
    subdivisionsAxis = countAttribute("subdivisionsAxis", "sa", 20, 3);
    // Two bands are the minimum because both pole fans need a ring to join, and two bands give
    // exactly one. The defaults of 20 by 20 make 19 rings of 20 points plus two poles, 382 points
    // in all.
    subdivisionsHeight = countAttribute("subdivisionsHeight", "sh", 20, 2);
    output = outputAttribute();
    return addAttributes({&radius, &subdivisionsAxis, &subdivisionsHeight}, output);
}

MStatus PolySphereNode::compute(const MPlug& plug, MDataBlock& block) {
    if (plug != output) {
        return MS::kUnknownParameter;
    }
    // The radius is converted to centimetres, so the mesh does not depend on the UI unit.
    return setOutput(block, output,
                     sphereMesh(block.inputValue(radius).asDistance().asCentimeters(),
                                block.inputValue(subdivisionsAxis).asInt(),
                                block.inputValue(subdivisionsHeight).asInt()));
}

} // namespace wfhost
