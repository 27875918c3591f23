/*
 * Evaluates keyed curves for three node types that differ only in the output attribute they add.
 * The attribute handles are created once and shared by all three. On evaluation the time and keys
 * come from the data block, are interpolated as plain numbers, and the result is converted by the
 * unit of the requested output.
 */
#include "nodes/AnimCurveNode.h"

#include <maya/MDataBlock.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnUnitAttribute.h>

#include "HostState.h"
#include "eval/UnitConversion.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace wfhost {

MObject AnimCurveNode::input;
MObject AnimCurveNode::keyTimeValue;
MObject AnimCurveNode::keyTime;
MObject AnimCurveNode::keyValue;
MObject AnimCurveNode::outputDistance;
MObject AnimCurveNode::outputAngle;
MObject AnimCurveNode::outputNumber;

namespace {

// The three curve types share their inputs; each has its own output.
void makeSharedAttributes() {
    // Initialization runs once per curve type while the handles are static. Creating them again
    // would leave the earlier types with attributes that compute no longer recognises.
    if (!AnimCurveNode::input.isNull()) {
        return;
    }
    MFnUnitAttribute unit;
    AnimCurveNode::input = unit.create("input", "i", MFnUnitAttribute::kTime, 0.0);
    AnimCurveNode::keyTime = unit.create("keyTime", "kt", MFnUnitAttribute::kTime, 0.0);
    MFnNumericAttribute numeric;
    AnimCurveNode::keyValue = numeric.create("keyValue", "kv", MFnNumericData::kDouble, 0.0);
    MFnCompoundAttribute compound;
    AnimCurveNode::keyTimeValue = compound.create("keyTimeValue", "ktv");
    compound.addChild(AnimCurveNode::keyTime);
    compound.addChild(AnimCurveNode::keyValue);
    compound.setArray(true);
    MFnUnitAttribute output;
    // The outputs can share one name because a type adds only one of them. The flags act on the
    // attribute created last, so they are set before the next create.
    AnimCurveNode::outputDistance = output.create("output", "o", MFnUnitAttribute::kDistance, 0.0);
    output.setWritable(false);
    output.setStorable(false);
    AnimCurveNode::outputAngle = output.create("output", "o", MFnUnitAttribute::kAngle, 0.0);
    output.setWritable(false);
    output.setStorable(false);
    MFnNumericAttribute plain;
    AnimCurveNode::outputNumber = plain.create("output", "o", MFnNumericData::kDouble, 0.0);
    plain.setWritable(false);
    plain.setStorable(false);
}

double interpolate(std::vector<std::pair<std::int64_t, double>>& keys, std::int64_t ticks) {
    if (keys.empty()) {
        return 0.0;
    }
    // Keys may arrive in any time order; those with equal times end up ordered by value.
    std::sort(keys.begin(), keys.end());
    if (ticks <= keys.front().first) {
        return keys.front().second;
    }
    if (ticks >= keys.back().first) {
        return keys.back().second;
    }
    // The clamps above leave ticks strictly inside the key range, so both neighbours exist, and
    // upper_bound makes their times differ even with duplicate keys. For keys (0, 10) and (100,
    // 20), ticks 25 gives fraction 0.25 and the result 12.5.
    const auto after = std::upper_bound(keys.begin(), keys.end(), ticks,
                                        [](std::int64_t t, const auto& key) { return t < key.first; });
    const auto before = after - 1;
    const double fraction =
        static_cast<double>(ticks - before->first) / static_cast<double>(after->first - before->first);
    return before->second + fraction * (after->second - before->second);
}

} // namespace

MStatus AnimCurveNode::initialize(char kind) {
    makeSharedAttributes();
    const MObject& output = kind == 'L' ? outputDistance : (kind == 'A' ? outputAngle : outputNumber);
    for (const MObject* attribute : std::initializer_list<const MObject*>{&input, &keyTimeValue, &output}) {
        const MStatus status = addAttribute(*attribute);
        if (!status) {
            return status;
        }
    }
    attributeAffects(input, output);
    attributeAffects(keyTimeValue, output);
    // With `input` unconnected the value still depends on the context's time, which
    // attributeAffects cannot express, so the output is marked on the type being initialized.
    HostState::get().types.initializing()->markTimeDriven(*objectAs<Attribute>(output));
    return MS::kSuccess;
}

MStatus AnimCurveNode::compute(const MPlug& plug, MDataBlock& block) {
    const bool isOutput = plug == outputDistance || plug == outputAngle || plug == outputNumber;
    if (!isOutput) {
        return MS::kUnknownParameter;
    }
    const MPlug inputPlug(thisMObject(), input);
    const MTime time =
        inputPlug.isDestination() ? block.inputValue(input).asTime() : block.context().getTime();
    MArrayDataHandle keys = block.inputArrayValue(keyTimeValue);
    std::vector<std::pair<std::int64_t, double>> points;
    // Here i is a position among the existing elements, not a logical index, so gaps in the
    // indices do no harm.
    for (unsigned i = 0; i < keys.elementCount(); ++i) {
        keys.jumpToArrayElement(i);
        MDataHandle key = keys.inputValue();
        points.emplace_back(key.child(keyTime).asTime().ticks(), key.child(keyValue).asDouble());
    }
    const double shown = interpolate(points, time.ticks());
    const auto* outputAttribute = objectAs<Attribute>(plug.attribute());
    MDataHandle handle = block.outputValue(plug.attribute());
    handle.setDouble(userToInternal(shown, outputAttribute->unit));
    handle.setClean();
    return MS::kSuccess;
}

} // namespace wfhost
