/*
 * Sets up attributes of many kinds and folds their values into two numeric outputs, so that a
 * wrong input value tends to show up in a single number. initialize() creates the attributes, adds
 * them and then declares what affects what. compute() starts with the sum of the weights, which
 * both outputs need, then either doubles it or adds the other inputs to it. The function sets are
 * reused, so each flag or limit applies to the attribute created just before it.
 */
#include "StoreNode.h"

#include "Payload.h"

#include <maya/MDataBlock.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>

MObject StoreNode::label;
MObject StoreNode::length;
MObject StoreNode::angle;
MObject StoreNode::delay;
MObject StoreNode::mode;
MObject StoreNode::flag;
MObject StoreNode::offset;
MObject StoreNode::weights;
MObject StoreNode::items;
MObject StoreNode::itemName;
MObject StoreNode::itemCount;
MObject StoreNode::transform;
MObject StoreNode::payload;
MObject StoreNode::total;
MObject StoreNode::doubled;

MStatus StoreNode::initialize() {
    MFnTypedAttribute typed;
    label = typed.create("label", "lb", MFnData::kString);
    itemName = typed.create("itemName", "inm", MFnData::kString);
    // Refers to the plug-in data type by id, so Payload has to be registered before this node
    // type.
    payload = typed.create("payload", "pl", MTypeId(Payload::kId));
    MFnUnitAttribute unit;
    length = unit.create("length", "len", MFnUnitAttribute::kDistance, 1.0);
    // Limits length alone, because angle is created after this call.
    unit.setMin(0.0);
    angle = unit.create("angle", "ang", MFnUnitAttribute::kAngle, 0.0);
    delay = unit.create("delay", "dl", MFnUnitAttribute::kTime, 0.0);
    MFnEnumAttribute enumeration;
    mode = enumeration.create("mode", "md", 0);
    enumeration.addField("off", 0);
    enumeration.addField("on", 1);
    enumeration.addField("auto", 2);
    MFnNumericAttribute numeric;
    flag = numeric.create("flag", "fl", MFnNumericData::kBoolean, 0.0);
    offset = numeric.create("offset", "ofs", MFnNumericData::k3Double);
    weights = numeric.create("weights", "w", MFnNumericData::kDouble, 0.0);
    numeric.setArray(true);
    itemCount = numeric.create("itemCount", "ic", MFnNumericData::kInt, 0);
    total = numeric.create("total", "tt", MFnNumericData::kDouble, 0.0);
    numeric.setWritable(false);
    numeric.setStorable(false);
    doubled = numeric.create("doubled", "db", MFnNumericData::kDouble, 0.0);
    // Not writable but still storable, unlike total, so its value can go into a saved scene.
    numeric.setWritable(false);
    MFnCompoundAttribute compound;
    items = compound.create("items", "it");
    // The two children reach the node type through items, which is why they are missing from the
    // list of inputs below.
    compound.addChild(itemName);
    compound.addChild(itemCount);
    compound.setArray(true);
    MFnMatrixAttribute matrix;
    transform = matrix.create("transform", "tf");
    const MObject* inputs[] = {&label,  &length,  &angle, &delay,     &mode,   &flag,
                               &offset, &weights, &items, &transform, &payload};
    for (const MObject* input : inputs) {
        const MStatus status = addAttribute(*input);
        if (!status) {
            return status;
        }
    }
    addAttribute(total);
    addAttribute(doubled);
    for (const MObject* input : inputs) {
        attributeAffects(*input, total);
    }
    // Only the weights feed doubled, so a change to another input leaves it clean.
    attributeAffects(weights, doubled);
    return MS::kSuccess;
}

MStatus StoreNode::compute(const MPlug& plug, MDataBlock& block) {
    double sum = 0.0;
    MArrayDataHandle weightValues = block.inputArrayValue(weights);
    for (unsigned i = 0; i < weightValues.elementCount(); ++i) {
        // Jumps by physical position, so gaps in the logical indices do not matter: weights[0] and
        // weights[5] are positions 0 and 1.
        weightValues.jumpToArrayElement(i);
        sum += weightValues.inputValue().asDouble();
    }
    // Answered before the other inputs are read, so asking for doubled does not evaluate them.
    // Weights 1 and 2 give 6.
    if (plug == doubled) {
        block.outputValue(doubled).setDouble(2.0 * sum);
        block.setClean(plug);
        return MS::kSuccess;
    }
    if (plug != total) {
        return MS::kUnknownParameter;
    }
    MArrayDataHandle itemValues = block.inputArrayValue(items);
    for (unsigned i = 0; i < itemValues.elementCount(); ++i) {
        itemValues.jumpToArrayElement(i);
        MDataHandle item = itemValues.inputValue();
        // The factor keeps count and name length apart: a count of 3 with the name "ab" adds 3002.
        sum += 1000.0 * item.child(itemCount).asInt() + item.child(itemName).asString().length();
    }
    const double3& shift = block.inputValue(offset).asDouble3();
    // Different factors make swapped components visible: (1, 2, 3) adds 321, while (3, 2, 1) adds
    // 123.
    sum += shift[0] + 10.0 * shift[1] + 100.0 * shift[2];
    // Length and angle are read in fixed units, so the UI units do not change the total, while
    // delay counts in the unit its time carries. Element (3, 1) is the matrix's y translation, and
    // a set flag adds 0.5.
    sum += block.inputValue(length).asDistance().asCentimeters() +
           block.inputValue(angle).asAngle().asRadians() + block.inputValue(delay).asTime().value() +
           block.inputValue(mode).asShort() + (block.inputValue(flag).asBool() ? 0.5 : 0.0) +
           block.inputValue(label).asString().length() + block.inputValue(transform).asMatrix()(3, 1);
    block.outputValue(total).setDouble(sum);
    block.setClean(plug);
    return MS::kSuccess;
}
