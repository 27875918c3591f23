/*
 * Times the dependency graph itself by giving it nodes that do almost nothing. A small node type
 * is registered as a plug-in, instances are chained from the scene's time output, and each pass
 * moves the time and reads the last plug. The registration has to come first, since it runs the
 * initializer that fills the static attribute objects the nodes rely on.
 */
#include <maya/MAnimControl.h>
#include <maya/MDataBlock.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MPxNode.h>

#include <wfhost/HostControl.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// output = input + 1: a node with no work of its own, so that the time measures the graph.
class PassNode : public MPxNode {
public:
    static void* creator() { return new PassNode(); }
    static MStatus initialize() {
        MFnUnitAttribute unit;
        input = unit.create("input", "in", MFnUnitAttribute::kTime, 0.0);
        output = unit.create("output", "out", MFnUnitAttribute::kTime, 0.0);
        unit.setWritable(false);
        addAttribute(input);
        addAttribute(output);
        // This link is what carries a time change down the chain; without it the output would stay
        // clean and the pull would return an old value.
        attributeAffects(input, output);
        return MS::kSuccess;
    }
    MStatus compute(const MPlug& plug, MDataBlock& block) override {
        if (plug != output) {
            return MS::kUnknownParameter;
        }
        // Reading the input evaluates the node upstream, so one pull at the end works back through
        // the whole chain. With 3 nodes at frame 2 the last output is 5.
        block.outputValue(output).setMTime(block.inputValue(input).asTime() + MTime(1.0));
        block.setClean(plug);
        return MS::kSuccess;
    }
    static MObject input;
    static MObject output;
};
MObject PassNode::input;
MObject PassNode::output;

MStatus initializeBench(MObject plugin) {
    return MFnPlugin(plugin).registerNode("benchPass", 0x7F200, PassNode::creator, PassNode::initialize);
}
MStatus uninitializeBench(MObject plugin) {
    return MFnPlugin(plugin).deregisterNode(0x7F200);
}

// The time to pull the end of a chain of trivial nodes after the current time moved: every node is
// dirtied, then recomputed once.
void BM_PullChainAfterTimeChange(benchmark::State& state) {
    std::string error;
    wfhost::loadLinkedPlugin("bench", initializeBench, uninitializeBench, error);
    wfhost::resetScene();
    MPlug previous = MFnDependencyNode(wfhost::findNode("time1")).findPlug("outTime");
    for (int i = 0; i < state.range(0); ++i) {
        MFnDependencyNode fn;
        fn.create("benchPass");
        wfhost::connectPlugs(previous, fn.findPlug("input"));
        previous = fn.findPlug("output");
    }
    double frame = 1.0;
    for (auto _ : state) {
        // A new frame in each pass keeps the pull from being answered by the values cached in the
        // pass before.
        frame += 1.0;
        MAnimControl::setCurrentTime(MTime(frame));
        benchmark::DoNotOptimize(previous.asMTime().value());
    }
    state.counters["nodes"] = static_cast<double>(state.range(0));
    state.counters["per node"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    wfhost::resetScene();
}
BENCHMARK(BM_PullChainAfterTimeChange)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
