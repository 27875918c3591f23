// A plug-in for the host's tests: node types that exercise lazy evaluation, compound and array
// attributes, reads at another time, re-entrant reads and writes inside compute, scene files and the
// geometry a viewport redraws; one data type and one command.
#include "ClothLikeNode.h"
#include "ComputeCount.h"
#include "DriverNode.h"
#include "Payload.h"
#include "ProbeNode.h"
#include "StateNode.h"
#include "StoreNode.h"

#include <maya/MArgList.h>
#include <maya/MDataBlock.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MPxCommand.h>
#include <maya/MPxNode.h>

namespace {

// output = input * factor + time (in frames). factor is limited to [0, 10].
class ScaleNode : public MPxNode {
public:
    static void* creator() { return new ScaleNode(); }
    static MStatus initialize() {
        MFnNumericAttribute numeric;
        input = numeric.create("input", "in", MFnNumericData::kDouble, 1.0);
        factor = numeric.create("factor", "f", MFnNumericData::kDouble, 2.0);
        // A function set works on the attribute it created last, so both limits land on factor and
        // input stays unlimited. Moving these lines below the next create would limit output
        // instead.
        numeric.setMin(0.0);
        numeric.setMax(10.0);
        output = numeric.create("output", "out", MFnNumericData::kDouble, 0.0);
        numeric.setWritable(false);
        numeric.setStorable(false);
        MFnUnitAttribute unit;
        time = unit.create("time", "tm", MFnUnitAttribute::kTime, 0.0);
        // All four attributes have to be on the node before the attributeAffects calls below can
        // name them, and the first one that cannot be added ends initialize with its status.
        for (const MObject* attribute : {&input, &factor, &time, &output}) {
            const MStatus status = addAttribute(*attribute);
            if (!status) {
                return status;
            }
        }
        // These relations mark output dirty when an input changes. Without one of them, a change
        // to that input would leave the old cached value in place and compute would not run.
        attributeAffects(input, output);
        attributeAffects(factor, output);
        attributeAffects(time, output);
        return MS::kSuccess;
    }
    MStatus compute(const MPlug& plug, MDataBlock& block) override {
        if (plug != output) {
            return MS::kUnknownParameter;
        }
        // The counter is shared with the other node types here and with the command. It rises only
        // after the plug check, so a refused request is not counted.
        ++computeCalls;
        // With the default input and factor, a time of 5 gives 1 * 2 + 5 = 7.
        const double value = block.inputValue(input).asDouble() * block.inputValue(factor).asDouble() +
                             block.inputValue(time).asTime().value();
        block.outputValue(output).setDouble(value);
        // A clean output is served from the block on the next read, so reading twice without a
        // change in between adds one to the counter, not two.
        block.setClean(plug);
        return MS::kSuccess;
    }
    static MObject input;
    static MObject factor;
    static MObject time;
    static MObject output;
};
MObject ScaleNode::input;
MObject ScaleNode::factor;
MObject ScaleNode::time;
MObject ScaleNode::output;

// result.sum and result.count over the elements of `values`; compute answers only for the compound.
class SumNode : public MPxNode {
public:
    static void* creator() { return new SumNode(); }
    static MStatus initialize() {
        MFnNumericAttribute numeric;
        values = numeric.create("values", "v", MFnNumericData::kDouble, 0.0);
        numeric.setArray(true);
        // The elements are only added up, so it makes no difference which index a value sits at.
        numeric.setIndexMatters(false);
        sum = numeric.create("sum", "sm", MFnNumericData::kDouble, 0.0);
        count = numeric.create("count", "cn", MFnNumericData::kInt, 0);
        MFnCompoundAttribute compound;
        result = compound.create("result", "r");
        // The children are created first and then handed to the compound. Adding result to the
        // node brings sum and count along, which is why neither has an addAttribute call of its
        // own.
        compound.addChild(sum);
        compound.addChild(count);
        compound.setWritable(false);
        addAttribute(values);
        addAttribute(result);
        attributeAffects(values, result);
        return MS::kSuccess;
    }
    MStatus compute(const MPlug& plug, MDataBlock& block) override {
        if (plug != result) {
            return MS::kUnknownParameter;
        }
        ++computeCalls;
        MArrayDataHandle elements = block.inputArrayValue(values);
        double total = 0.0;
        // This counts the elements that exist, and the jump below goes by position, not by logical
        // index. Values at indices 0 and 7 give n = 2 and are visited as positions 0 and 1. An
        // array without elements gives a sum and a count of 0.
        const unsigned n = elements.elementCount();
        for (unsigned i = 0; i < n; ++i) {
            elements.jumpToArrayElement(i);
            total += elements.inputValue().asDouble();
        }
        MDataHandle handle = block.outputValue(result);
        handle.child(sum).setDouble(total);
        handle.child(count).setInt(static_cast<int>(n));
        // The compound is marked clean once, through its own handle, after both children have been
        // written.
        handle.setClean();
        return MS::kSuccess;
    }
    static MObject values;
    static MObject sum;
    static MObject count;
    static MObject result;
};
MObject SumNode::values;
MObject SumNode::sum;
MObject SumNode::count;
MObject SumNode::result;

// previous = source one frame before the evaluated time; echo is written through a plug inside compute.
// When `loop` is set, compute also reads its own output through a plug.
class LagNode : public MPxNode {
public:
    static void* creator() { return new LagNode(); }
    static MStatus initialize() {
        MFnNumericAttribute numeric;
        source = numeric.create("source", "src", MFnNumericData::kDouble, 0.0);
        loop = numeric.create("loop", "lp", MFnNumericData::kBoolean, 0.0);
        previous = numeric.create("previous", "prv", MFnNumericData::kDouble, 0.0);
        numeric.setWritable(false);
        // Created after setWritable(false) was applied to previous, so echo remains writable, as
        // the plug write in compute requires.
        echo = numeric.create("echo", "ech", MFnNumericData::kDouble, 0.0);
        addAttribute(source);
        addAttribute(loop);
        addAttribute(previous);
        addAttribute(echo);
        // Nothing is declared to affect echo, and compute refuses it. Its value changes as a side
        // effect of computing previous, so a reader of echo sees what the last such compute
        // stored.
        attributeAffects(source, previous);
        attributeAffects(loop, previous);
        return MS::kSuccess;
    }
    MStatus compute(const MPlug& plug, MDataBlock& block) override {
        if (plug != previous) {
            return MS::kUnknownParameter;
        }
        ++computeCalls;
        // The step back starts from the time being evaluated, which need not be the scene's
        // current time: an evaluation at 10 reads source at 9.
        const MTime before = block.context().getTime() - MTime(1.0);
        const MPlug sourcePlug(thisMObject(), source);
        // The block holds values for its own context, so a value at another time has to be pulled
        // through a plug with a context of its own.
        double value = sourcePlug.asDouble(MDGContext(before));
        if (block.inputValue(loop).asBool()) {
            // This read comes before previous is written or marked clean below, so it asks for the
            // very plug that is being computed.
            value += MPlug(thisMObject(), previous).asDouble();
        }
        MPlug(thisMObject(), echo).setValue(value);
        block.outputValue(previous).setDouble(value);
        block.setClean(plug);
        return MS::kSuccess;
    }
    static MObject source;
    static MObject loop;
    static MObject previous;
    static MObject echo;
};
MObject LagNode::source;
MObject LagNode::loop;
MObject LagNode::previous;
MObject LagNode::echo;

// testComputeCount [-reset]: the number of computes so far.
class CountCommand : public MPxCommand {
public:
    static void* creator() { return new CountCommand(); }
    MStatus doIt(const MArgList& args) override {
        // The result is taken before the counter goes back to zero, so after three computes a call
        // with -reset returns 3 and the next one 0.
        setResult(computeCalls);
        if (args.flagIndex("-r", "-reset") >= 0) {
            computeCalls = 0;
        }
        return MS::kSuccess;
    }
};

} // namespace

PLUGIN_EXPORT const char MApiVersion[] = "201500";

PLUGIN_EXPORT MStatus initializePlugin(MObject plugin) {
    MFnPlugin fn(plugin, "Weftrix tests", "1.0", "Any");
    // The data type is registered ahead of the nodes, so it is already known when their initialize
    // functions run. From here on each step runs only if the one before succeeded, and the first
    // failure is what the host gets back.
    MStatus status = fn.registerData("testPayload", Payload::kId, Payload::creator);
    if (status) {
        status = fn.registerNode("testScale", 0x7F001, ScaleNode::creator, ScaleNode::initialize);
    }
    if (status) {
        status = fn.registerNode("testSum", 0x7F002, SumNode::creator, SumNode::initialize);
    }
    if (status) {
        status =
            fn.registerNode("testLag", 0x7F003, LagNode::creator, LagNode::initialize, MPxNode::kLocatorNode);
    }
    if (status) {
        status = fn.registerNode("testStore", StoreNode::kId, StoreNode::creator, StoreNode::initialize);
    }
    if (status) {
        status = fn.registerNode("testState", StateNode::kId, StateNode::creator, StateNode::initialize);
    }
    if (status) {
        status = fn.registerNode("testProbe", ProbeNode::kId, ProbeNode::creator, ProbeNode::initialize);
    }
    if (status) {
        status = fn.registerNode("testDriver", DriverNode::kId, DriverNode::creator, DriverNode::initialize);
    }
    if (status) {
        status = fn.registerNode("testCloth", ClothLikeNode::kId, ClothLikeNode::creator,
                                 ClothLikeNode::initialize);
    }
    if (status) {
        status = fn.registerCommand("testComputeCount", CountCommand::creator);
    }
    return status;
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject plugin) {
    MFnPlugin fn(plugin);
    // Removal runs in the reverse order of registration: the command, then the nodes from last to
    // first, then the data type.
    MStatus status = fn.deregisterCommand("testComputeCount");
    // The literals repeat the ids given in initializePlugin and must change together with them.
    // Their u suffix is needed because a braced list in a range-for has to hold a single type.
    for (const unsigned id : {ClothLikeNode::kId, DriverNode::kId, ProbeNode::kId, StateNode::kId,
                              StoreNode::kId, 0x7F003u, 0x7F002u, 0x7F001u}) {
        if (status) {
            status = fn.deregisterNode(id);
        }
    }
    // The data type goes only once every node type has gone. After a failure the remaining steps
    // are skipped and that status is returned.
    return status ? fn.deregisterData(Payload::kId) : status;
}
