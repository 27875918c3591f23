// The pattern locator's attributes and its loop ordering of the boundary curves.
#include "geometry/wfPattern.h"

#include "geometry/CurveLoop.h"
#include "geometry/NodeSetup.h"
#include "geometry/StraightCurve.h"

#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnNurbsCurve.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>
#include <maya/MVector.h>

#include <vector>

// compute gathers the connected curves, refuses a set of parallel straight lines, reduces each
// curve to its two ends and its length, and has orderCurveLoop arrange them. The result is a list
// of positions among the connections, not of curves, so a reader of output must fetch the curves
// from inputCurve by the same physical index. The sampling and texture settings take no part in
// the ordering; other code reads them from their plugs.
const MTypeId wfPattern::id(0xF0015);
MObject wfPattern::inputCurve;
MObject wfPattern::output;
MObject wfPattern::resolutionScale;
MObject wfPattern::uvAngle;
MObject wfPattern::uScale;
MObject wfPattern::vScale;
MObject wfPattern::flipNormal;
MObject wfPattern::materialProperty;

namespace {

// Gives each such attribute a hard minimum of 0. Callers add their own upper limit: uvAngle a hard
// one, which keeps it within 0 to 90, the scales a soft one that bounds the slider but still
// accepts larger typed values.
MObject keyableDouble(const char* longName, const char* shortName, double value) {
    MFnNumericAttribute numeric;
    MObject attribute = numeric.create(longName, shortName, MFnNumericData::kDouble, value);
    numeric.setKeyable(true);
    numeric.setMin(0.0);
    return attribute;
}

// A curve set is parallel when every curve is straight and its chord parallel to the first one's.
bool areParallel(const std::vector<MObject>& curves) {
    // Needs at least one curve, which compute checks before the call. A single straight curve
    // counts as parallel, since the loop below has nothing to compare; one bent curve anywhere
    // makes the answer false.
    double firstChord[3];
    if (!isStraightCurve(curves[0], firstChord))
        return false;
    for (std::size_t i = 1; i < curves.size(); ++i) {
        double chord[3];
        if (!isStraightCurve(curves[i], chord) || !MVector(chord).isParallel(MVector(firstChord), 0.1))
            return false;
    }
    return true;
}

// The ends are taken at the limits of the knot domain, which need not be 0 and 1.
LoopCurve loopCurve(const MObject& data) {
    const MFnNurbsCurve curve(data);
    double t0 = 0.0, t1 = 0.0;
    curve.getKnotDomain(t0, t1);
    LoopCurve ends;
    curve.getPointAtParam(t0, ends.start, MSpace::kWorld);
    curve.getPointAtParam(t1, ends.end, MSpace::kWorld);
    ends.length = curve.length(1.0e-6);
    return ends;
}

} // namespace

void* wfPattern::creator() {
    return new wfPattern();
}

MStatus wfPattern::initialize() {
    MFnTypedAttribute typed;
    inputCurve = typed.create("inputCurve", "in", MFnData::kNurbsCurve);
    typed.setArray(true);
    output = typed.create("output", "out", MFnData::kIntArray);
    typed.setWritable(false);
    // The order is derived from the curves, so it is not saved with the scene but computed again
    // when needed.
    typed.setStorable(false);
    resolutionScale = keyableDouble("resolutionScale", "rscale", 1.0);
    MFnNumericAttribute(resolutionScale).setSoftMax(5.0);
    uvAngle = keyableDouble("uvAngle", "uvang", 0.0);
    MFnNumericAttribute(uvAngle).setMax(90.0);
    uScale = keyableDouble("uScale", "usc", 1.0);
    MFnNumericAttribute(uScale).setSoftMax(2.0);
    vScale = keyableDouble("vScale", "vsc", 1.0);
    MFnNumericAttribute(vScale).setSoftMax(2.0);
    MFnNumericAttribute numeric;
    flipNormal = numeric.create("flipNormal", "fnl", MFnNumericData::kBoolean, 0.0);
    numeric.setKeyable(true);
    MFnMessageAttribute message;
    materialProperty = message.create("materialProperty", "mp");
    message.setReadable(false);
    message.setStorable(false);

    const MStatus added = addAttributesInOrder(
        {&inputCurve, &output, &resolutionScale, &uvAngle, &uScale, &vScale, &flipNormal, &materialProperty});
    if (!added)
        return added;
    // compute reads only inputCurve, yet the settings dirty output too. That way a changed scale
    // or angle reaches the nodes connected to output, even though the order itself stays the same.
    return declareAffects({&inputCurve, &resolutionScale, &uvAngle, &uScale, &vScale, &flipNormal}, output);
}

MStatus wfPattern::compute(const MPlug& plug, MDataBlock& block) {
    if (plug != output)
        return MS::kUnknownParameter;
    const MPlug curvesPlug(thisMObject(), inputCurve);
    std::vector<MObject> curves;
    // Counts connections, not array indices: curves connected at elements 0, 3 and 7 get positions
    // 0, 1 and 2. Disconnecting one shifts the positions after it.
    for (unsigned k = 0; k < curvesPlug.numConnectedElements(); ++k) {
        MObject curve;
        curvesPlug.connectionByPhysicalIndex(k).getValue(curve);
        curves.push_back(curve);
    }
    // The empty test must come first because areParallel reads the first curve. Parallel lines
    // enclose no area, so this fails before anything is published.
    if (!curves.empty() && areParallel(curves)) {
        MGlobal::displayError(name() + ": Parallel curves cannot form a pattern shape");
        return MS::kFailure;
    }
    std::vector<LoopCurve> ends;
    for (const MObject& curve : curves)
        ends.push_back(loopCurve(curve));
    const CurveLoop loop = orderCurveLoop(ends);
    // One warning per gap. An open loop is not an error, and its order is still published.
    for (int gap = 0; gap < loop.openGaps; ++gap)
        MGlobal::displayWarning(name() + ": Curves do not form a closed loop");
    MIntArray order;
    for (const int position : loop.order)
        order.append(position);
    block.outputValue(output).set(MFnIntArrayData().create(order));
    block.setClean(plug);
    return MS::kSuccess;
}
