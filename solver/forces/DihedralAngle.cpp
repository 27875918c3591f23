/*
 * Computes the signed fold angle, wing heights and tip distance of two triangles sharing a hinge.
 * The frame holds all that the measure needs, so a caller can build it once and reuse it.
 */
#include "solver/forces/DihedralAngle.h"

#include <cmath>
#include <numbers>

DihedralFrame dihedralFrame(const Vector3& x0, const Vector3& x1, const Vector3& x2, const Vector3& x3) {
    DihedralFrame frame;
    frame.normal1 = cross(x1 - x0, x2 - x0);
    frame.normal2 = cross(x2 - x3, x1 - x3);
    frame.hinge = x1 - x2;
    frame.normal1Length = length(frame.normal1);
    frame.normal2Length = length(frame.normal2);
    frame.hingeLength = length(frame.hinge);
    frame.unit1 = unitOrZero(frame.normal1, frame.normal1Length);
    frame.unit2 = unitOrZero(frame.normal2, frame.normal2Length);
    frame.unitHinge = unitOrZero(frame.hinge, frame.hingeLength);
    return frame;
}

DihedralMeasure measureFold(const DihedralFrame& frame) {
    DihedralMeasure measure;
    // A normal's length is hinge length times height: length 6 over a hinge of 2 gives height 3.
    measure.height1 = frame.normal1Length / frame.hingeLength;
    measure.height2 = frame.normal2Length / frame.hingeLength;

    // Round-off can push the cosine of a flat or fully folded pair just outside [-1, 1].
    const double cosine = dot(frame.unit1, frame.unit2);
    // A zero-area wing has a zero unit normal, so its cosine is 0 and the angle comes out as pi/2.
    const double unsignedAngle = cosine > 1.0 ? 0.0 : cosine < -1.0 ? std::numbers::pi : std::acos(cosine);
    measure.angle =
        dot(frame.unitHinge, cross(frame.unit1, frame.unit2)) < 0.0 ? -unsignedAngle : unsignedAngle;

    const double h1 = measure.height1;
    const double h2 = measure.height2;
    // Law of cosines with a plus sign, as the angle is 0 when flat: heights 3 and 4 give 7 flat, 5
    // at a right angle and 1 fully folded.
    const double squaredTipDistance = h1 * h1 + h2 * h2 + 2.0 * h1 * h2 * std::cos(measure.angle);
    measure.tipDistance = squaredTipDistance < 0.0 ? 0.0 : std::sqrt(squaredTipDistance);
    return measure;
}

DihedralMeasure dihedralRestAngle(const Vector3& x0, const Vector3& x1, const Vector3& x2,
                                  const Vector3& x3) {
    return measureFold(dihedralFrame(x0, x1, x2, x3));
}
