/*
 * Turns one triangle's normal, area, corner velocities and winds into a force per corner and one
 * shared damping block, leaving the caller to add them to the vertices.
 */
#include "solver/forces/AirDrag.h"

#include "solver/forces/Matrix3Helpers.h"

AirShare airShare(const Vector3& normal, double restArea, double drag, double windFactor,
                  const Vector3 (&velocities)[3], const Vector3 (&winds)[3], double dampingWeight) {
    const double dragArea = drag * restArea;
    const double windArea = drag * windFactor * restArea;
    AirShare share;
    for (int corner = 0; corner < 3; ++corner) {
        const double push =
            windArea * dot(winds[corner], normal) - dragArea * dot(velocities[corner], normal);
        share.force[corner] = push * normal;
    }
    share.block = outerProduct(normal, normal);
    // With n = (0, 0, 1) the sum is diag(1, 1, 2).
    matrix3AddTo(share.block, scaledIdentity(1.0));
    share.block = matrix3Scale(dampingWeight * dragArea, share.block);
    return share;
}
