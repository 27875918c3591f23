/*
 * Implements the curve shape's evaluation: the curve on the input is passed on unchanged, once in
 * local form and once for world space. A request for either output fills both, and the two data
 * objects refer to the same curve.
 */
#include "nodes/NurbsCurveNode.h"

#include <maya/MFnTypedAttribute.h>

#include "graph/BaseAttributes.h"
#include "nodes/WorldOutput.h"

namespace wfhost {

MObject NurbsCurveNode::create;
MObject NurbsCurveNode::local;
MObject NurbsCurveNode::worldSpace;

MStatus NurbsCurveNode::initialize() {
    MFnTypedAttribute fn;
    create = fn.create("create", "cr", MFnData::kNurbsCurve);
    local = fn.create("local", "l", MFnData::kNurbsCurve);
    fn.setWritable(false);
    fn.setStorable(false);
    worldSpace = fn.create("worldSpace", "ws", MFnData::kNurbsCurve);
    fn.setWritable(false);
    fn.setStorable(false);
    // Only `worldSpace` becomes an array, being the attribute created last.
    fn.setArray(true);
    for (const MObject* attribute : {&create, &local, &worldSpace}) {
        const MStatus status = addAttribute(*attribute);
        if (!status) {
            return status;
        }
    }
    attributeAffects(create, local);
    attributeAffects(create, worldSpace);
    attributeAffects(handleOf(*BaseAttributes::get().worldMatrix), worldSpace);
    return MS::kSuccess;
}

MStatus NurbsCurveNode::compute(const MPlug& plug, MDataBlock& block) {
    if (plug != local && plug != worldSpace) {
        return MS::kUnknownParameter;
    }
    auto output = std::make_shared<CurveDataObject>();
    // Without curve data on the input, both outputs receive data objects with no curve set.
    if (const auto* input = objectAs<CurveDataObject>(block.inputValue(create).data())) {
        output->set(input->shared());
    }
    block.outputValue(local).set(MObject(output));
    block.setClean(local);
    // World space gets its own data object so that `local` stays free of the world matrix.
    auto world = std::make_shared<CurveDataObject>();
    world->set(output->shared());
    setWorldOutput(block, thisMObject(), worldSpace, world);
    return MS::kSuccess;
}

} // namespace wfhost
