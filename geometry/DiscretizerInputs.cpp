// Reads the patterns and seams connected to a discretizer through the plugs of their nodes.
#include "geometry/DiscretizerInputs.h"

#include "geometry/wfDiscretizer.h"

#include <maya/MAngle.h>
#include <maya/MDagPathArray.h>
#include <maya/MDistance.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnNurbsCurve.h>
#include <maya/MGlobal.h>
#include <maya/MPlugArray.h>

#include <algorithm>
#include <cmath>

namespace {

// The plug connected into `destination`, if any.
bool sourceOf(const MPlug& destination, MPlug& source) {
    MPlugArray sources;
    // The flags ask for sources only, and a plug has at most one, so the first entry is the whole
    // answer.
    destination.connectedTo(sources, true, false);
    if (sources.length() == 0)
        return false;
    source = sources[0];
    return true;
}

// False when the node has no such attribute, which lets callers treat a node of another type as
// incomplete input.
bool findPlug(const MObject& node, const char* name, MPlug& plug) {
    MStatus status;
    plug = MFnDependencyNode(node).findPlug(name, true, &status);
    return static_cast<bool>(status) && !plug.isNull();
}

// The name of the curve shape instance that feeds a pattern's curve element.
MString curveName(const MPlug& curveElement) {
    MPlug source;
    if (!sourceOf(curveElement, source))
        return "noname";
    unsigned instance = 0;
    // A shape's world-space output is an array with one element per instance. The element's
    // position there picks the matching entry among the DAG paths; with a single element the
    // instance stays 0.
    if (source.isElement()) {
        const MPlug array = source.array();
        if (array.numElements() > 1)
            for (unsigned physical = 0; physical < array.numElements(); ++physical)
                if (array.elementByPhysicalIndex(physical).name() == source.name()) {
                    instance = physical;
                    break;
                }
    }
    MDagPathArray paths;
    MFnDagNode(source.node()).getAllPaths(paths);
    return instance < paths.length() ? paths[instance].fullPathName() : MString("idunno");
}

// The order is usable when it names, for each connected curve, one of the connection positions.
bool isUsableOrder(const MIntArray& order, unsigned curveCount) {
    // A longer order is accepted, and only its first curveCount entries are checked and used.
    if (order.length() < curveCount)
        return false;
    // The entries later go to connectionByPhysicalIndex, so each has to stay below the number of
    // connections.
    for (unsigned j = 0; j < curveCount; ++j)
        if (order[j] < 0 || order[j] >= static_cast<int>(curveCount))
            return false;
    return true;
}

// Points of one curve: its length in metres times the pattern's scale and the resolution, rounded down
// after adding a half; at least 1, or 3 in a pattern of fewer than 3 curves.
bool pointCount(const MObject& curve, double scale, int resolution, unsigned curveCount, int& count) {
    // A curve of 250 cm at scale 1 and resolution 20 gives 2.5 * 20 + 0.5 = 50.5, hence 50 points.
    const double metres = MDistance(MFnNurbsCurve(curve).length(1.0e-6), MDistance::kCentimeters).asMeters();
    const double points = metres * scale * resolution + 0.5;
    // NaN needs its own test because it compares false with the limit. Both tests come before the
    // cast, which is undefined for a value an int can't hold.
    if (std::isnan(points) || points > wfDiscretizer::kMaxCurvePoints)
        return false;
    count = points >= 1.0 ? static_cast<int>(points) : 1;
    if (curveCount < 3)
        count = std::max(count, 3);
    return true;
}

// Any missing piece returns a default pattern, discarding what was read so far. countOutOfRange is
// only ever raised here, so one oversized curve stays noted while later patterns are read.
PatternInput readPattern(const MPlug& element, int resolution, bool& countOutOfRange) {
    PatternInput pattern;
    // The element carries the loop order computed by the pattern node; everything else is read
    // from that node's own plugs.
    pattern.curveOrder = MFnIntArrayData(element.asMObject()).array();
    MPlug source, curves, scale, angle, uScale, vScale, flip;
    if (pattern.curveOrder.length() == 0 || !sourceOf(element, source))
        return {};
    const MObject node = source.node();
    if (!findPlug(node, "inputCurve", curves) || !findPlug(node, "resolutionScale", scale) ||
        !findPlug(node, "uvAngle", angle) || !findPlug(node, "uScale", uScale) ||
        !findPlug(node, "vScale", vScale))
        return {};
    pattern.uvAngle = MAngle(angle.asDouble(), MAngle::kDegrees).asRadians();
    pattern.uScale = uScale.asDouble();
    pattern.vScale = vScale.asDouble();
    const unsigned curveCount = curves.numConnectedElements();
    if (!isUsableOrder(pattern.curveOrder, curveCount))
        return {};
    // Optional, unlike the plugs above: without it the pattern keeps its default.
    if (findPlug(node, "flipNormal", flip))
        pattern.flipNormal = flip.asBool();
    // Curves, counts and names are appended in loop order and share one index. With the order 2,
    // 0, 1, the curve at connection 2 becomes curve 0.
    for (unsigned j = 0; j < curveCount; ++j) {
        const MPlug curveElement =
            curves.connectionByPhysicalIndex(static_cast<unsigned>(pattern.curveOrder[j]));
        const MObject curve = curveElement.asMObject();
        const MString name = curveName(curveElement);
        int count = 0;
        if (!pointCount(curve, scale.asDouble(), resolution, curveCount, count)) {
            MGlobal::displayWarning(name +
                                    ": too many boundary points; lower the resolution or resolutionScale");
            // This fails the whole discretization, not just this pattern.
            countOutOfRange = true;
            return {};
        }
        pattern.curves.append(curve);
        pattern.pointCounts.append(count);
        pattern.curveNames.push_back(name);
    }
    // Set only after every curve has been read; tessellation and seams pass over patterns without
    // it.
    pattern.complete = true;
    return pattern;
}

// The pattern index whose `inputPattern` element the pattern node's `output` feeds first; -1 when none.
int patternIndexOf(const MObject& patternNode, const MPlug& patterns) {
    MPlug output;
    MPlugArray destinations;
    if (!findPlug(patternNode, "output", output) || !output.connectedTo(destinations, false, true) ||
        destinations.length() == 0)
        return -1;
    // The position among the connected elements is also the pattern's index in the inputs, because
    // readDiscretizerInputs fills them in the same sequence.
    int index = -1;
    for (unsigned i = 0; i < patterns.numConnectedElements(); ++i)
        if (patterns.connectionByPhysicalIndex(i).name() == destinations[0].name())
            index = static_cast<int>(i);
    return index;
}

// The position in the pattern's loop order of the curve element named `sourceName`; -1 when none.
int loopPositionOf(const MObject& patternNode, const MString& sourceName, const PatternInput& pattern) {
    MPlug curves;
    if (!findPlug(patternNode, "inputCurve", curves))
        return -1;
    for (unsigned e = 0; e < curves.numConnectedElements(); ++e) {
        if (curves.connectionByPhysicalIndex(e).name() != sourceName)
            continue;
        // Inverts the order: with 2, 0, 1, the element at connection 0 is found at loop position
        // 1.
        for (unsigned x = 0; x < pattern.curveOrder.length(); ++x)
            if (pattern.curveOrder[x] == static_cast<int>(e))
                return static_cast<int>(x);
        return -1;
    }
    return -1;
}

// Works on patterns already read and may raise their point counts. The name is fetched early so
// that sewAll can name a seam that turns out unusable.
SeamInput readSeam(const MPlug& element, const MPlug& patternsPlug, std::vector<PatternInput>& patterns) {
    SeamInput seam;
    seam.value = element.asDouble();
    MPlug source, invert, curve1, curve2, source1, source2;
    if (!sourceOf(element, source))
        return seam;
    const MObject seamNode = source.node();
    seam.name = MFnDependencyNode(seamNode).name();
    if (!findPlug(seamNode, "invertSeamDirection", invert))
        return seam;
    seam.invert = invert.asBool();
    if (!findPlug(seamNode, "inputCurve1", curve1) || !findPlug(seamNode, "inputCurve2", curve2) ||
        !sourceOf(curve1, source1) || !sourceOf(curve2, source2))
        return seam;
    const int p1 = patternIndexOf(source1.node(), patternsPlug);
    const int p2 = patternIndexOf(source2.node(), patternsPlug);
    // The indices are tested before they are used, and an incomplete pattern has no loop order to
    // search.
    if (p1 < 0 || p2 < 0 || !patterns[p1].complete || !patterns[p2].complete)
        return seam;
    const int c1 = loopPositionOf(source1.node(), source1.name(), patterns[p1]);
    const int c2 = loopPositionOf(source2.node(), source2.name(), patterns[p2]);
    // The order may hold more entries than there are curves. With 3 curves and the order 0, 1, 1,
    // 2, connection 2 is found at position 3, past the last count.
    if (c1 < 0 || c2 < 0 || c1 >= static_cast<int>(patterns[p1].pointCounts.length()) ||
        c2 >= static_cast<int>(patterns[p2].pointCounts.length()))
        return seam;
    int& count1 = patterns[p1].pointCounts[static_cast<unsigned>(c1)];
    int& count2 = patterns[p2].pointCounts[static_cast<unsigned>(c2)];
    // The references reach into the patterns, so this changes what is tessellated later: sides of
    // 12 and 17 points both get 17, giving the seam equal counts to sew.
    count1 = count2 = std::max(count1, count2);
    seam.firstPattern = p1;
    seam.firstCurve = c1;
    seam.secondPattern = p2;
    seam.secondCurve = c2;
    seam.valid = true;
    return seam;
}

} // namespace

// All patterns come before the first seam, since a seam may join any two of them and adjusts their
// counts. Tessellation has to wait until both loops are done.
DiscretizerInputs readDiscretizerInputs(const MPlug& patterns, const MPlug& seams, int resolution) {
    DiscretizerInputs inputs;
    // An incomplete pattern still takes its place in the list; skipping it would shift the indices
    // that seams and pattern ids rely on.
    for (unsigned i = 0; i < patterns.numConnectedElements(); ++i)
        inputs.patterns.push_back(
            readPattern(patterns.connectionByPhysicalIndex(i), resolution, inputs.countOutOfRange));
    for (unsigned s = 0; s < seams.numConnectedElements(); ++s)
        inputs.seams.push_back(readSeam(seams.connectionByPhysicalIndex(s), patterns, inputs.patterns));
    return inputs;
}
