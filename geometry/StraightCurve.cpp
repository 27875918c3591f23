// Tells whether a curve is a straight segment, and gives its chord.
#include "geometry/StraightCurve.h"

#include <maya/MFnNurbsCurve.h>
#include <maya/MPoint.h>

#include <cmath>

bool isStraightCurve(const MObject& curveData, double chord[3]) {
    const MFnNurbsCurve curve(curveData);
    double t0 = 0.0, t1 = 0.0;
    curve.getKnotDomain(t0, t1);
    MPoint start, end;
    curve.getPointAtParam(t0, start);
    curve.getPointAtParam(t1, end);
    // Divides by the weight, so that the x, y, z subtracted below are true positions even on a
    // rational curve.
    start.cartesianize();
    end.cartesianize();
    const MVector difference = end - start;
    chord[0] = difference.x;
    chord[1] = difference.y;
    chord[2] = difference.z;
    const double chordLength = difference.length();
    // The strict comparison makes a zero chord or a value that is not a number give false. With a
    // chord of 10 the tolerance is 0.001: a length of 10.0005 passes, 10.002 does not.
    return 1.0e-4 * chordLength > std::fabs(chordLength - curve.length(1.0e-6));
}

bool isStraightCurve(const MDagPath& curveShape, MVector& chord) {
    double difference[3] = {0.0, 0.0, 0.0};
    // Taking the node drops the path's transforms.
    const bool straight = isStraightCurve(curveShape.node(), difference);
    chord = MVector(difference[0], difference[1], difference[2]);
    return straight;
}
