#include "solver/forces/DihedralAngle.h"

#include <cmath>
#include <numbers>

DihedralMeasure dihedralRestAngle(const Vector3& x0, const Vector3& x1, const Vector3& x2,
                                  const Vector3& x3) {
    const Vector3 normal1 = cross(x1 - x0, x2 - x0);
    const Vector3 normal2 = cross(x2 - x3, x1 - x3);
    const Vector3 hinge = x1 - x2;
    const double normal1Length = length(normal1);
    const double normal2Length = length(normal2);
    const double hingeLength = length(hinge);
    const Vector3 unit1 = unitOrZero(normal1, normal1Length);
    const Vector3 unit2 = unitOrZero(normal2, normal2Length);
    const Vector3 unitHinge = unitOrZero(hinge, hingeLength);

    DihedralMeasure measure;
    measure.height1 = normal1Length / hingeLength;
    measure.height2 = normal2Length / hingeLength;

    // Round-off can push the cosine of a flat or fully folded pair just outside [-1, 1].
    const double cosine = dot(unit1, unit2);
    const double unsignedAngle = cosine > 1.0 ? 0.0 : cosine < -1.0 ? std::numbers::pi : std::acos(cosine);
    measure.angle = dot(unitHinge, cross(unit1, unit2)) < 0.0 ? -unsignedAngle : unsignedAngle;

    const double h1 = measure.height1;
    const double h2 = measure.height2;
    const double squaredTipDistance = h1 * h1 + h2 * h2 + 2.0 * h1 * h2 * std::cos(measure.angle);
    measure.tipDistance = squaredTipDistance < 0.0 ? 0.0 : std::sqrt(squaredTipDistance);
    return measure;
}
