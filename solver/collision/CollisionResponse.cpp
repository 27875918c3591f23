// The collider correction of one continuous hit.
#include "solver/collision/CollisionResponse.h"

ColliderCorrection colliderCorrection(const Vector3& g, const Vector3& featureNormal, double time, bool late,
                                      double gap, double weightSquares) {
    ColliderCorrection correction;
    // The test on the weights also keeps the division below defined.
    correction.approaching = dot(featureNormal, g) > 0.0 && weightSquares > 0.0;
    if (!correction.approaching) {
        return correction;
    }
    // An early hit at time 0.25 takes 0.75 of g, the motion left after it; a late one takes all of
    // g.
    const double k = late ? 1.0 : 1.0 - time;
    correction.perWeight = (k / weightSquares) * g;
    if (!late) {
        correction.separation = unitOrZero(g, length(g));
        correction.separation = gap * correction.separation;
    }
    return correction;
}
