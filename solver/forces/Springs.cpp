/*
 * Computes the force and Jacobian blocks of springs between two points and of springs tying a
 * vertex to a point of a triangle. Both kinds reduce to one offset vector, from which a single
 * pull and its block are worked out; signed corner weights then spread these over the corners. The
 * functions share no state, so calls are independent of each other.
 */
#include "solver/forces/Springs.h"

#include "solver/forces/Matrix3Helpers.h"

namespace {

// The share of a spring whose pull acts on the corners with the signed weights g: corner m receives
// g_m times the pull, and the block between corners m and n is g_m g_n times the pull's block.
template <int Corners>
ElementShare<Corners> weightedShare(const SpringPull& pull, const double (&g)[Corners]) {
    // Both callers pass weights that sum to zero, so the corner forces cancel and the blocks of
    // each row add up to zero, up to round-off.
    ElementShare<Corners> share;
    for (int m = 0; m < Corners; ++m) {
        share.force[m] = g[m] * pull.force;
        share.diagonal[m] = matrix3Scale(g[m] * g[m], pull.block);
        for (int n = m + 1; n < Corners; ++n) {
            share.pairs[ElementShare<Corners>::pairIndex(m, n)] = matrix3Scale(g[m] * g[n], pull.block);
        }
    }
    return share;
}

} // namespace

Matrix3 springProjector(const Vector3& direction, double length, double restLength) {
    if (restLength == 0.0) {
        return scaledIdentity(1.0);
    }
    const Matrix3 along = outerProduct(direction, direction);
    // Stretched to L = 2 with R = 1, the ratio is 0.5 and the block resists fully along the spring
    // and half as much across it. At L = R both branches give the same matrix.
    if (length > restLength && length > 0.0) {
        // n n^T + (1 - R/L)(I - n n^T) = (R/L) n n^T + (1 - R/L) I.
        const double ratio = restLength / length;
        Matrix3 projector = matrix3Scale(ratio, along);
        matrix3AddTo(projector, scaledIdentity(1.0 - ratio));
        return projector;
    }
    return along;
}

SpringPull springPull(const Vector3& offset, double length, double stiffness, double damping,
                      double restLength, const JacobianWeights& weights) {
    const Vector3 direction = unitOrZero(offset, length);
    SpringPull pull;
    // The zero rest length case multiplies the offset directly and needs no direction. Otherwise
    // the sign follows the state: k = 10 and R = 2 give 10 along the direction at L = 3 and -10 at
    // L = 1.
    pull.force = restLength == 0.0 ? stiffness * offset : (stiffness * (length - restLength)) * direction;
    pull.block = matrix3Scale(weights.stiffness * stiffness + weights.damping * damping,
                              springProjector(direction, length, restLength));
    return pull;
}

SpringEffect springShare(const Vector3& end1, const Vector3& end2, const SpringMaterial& material,
                         const JacobianWeights& weights, ElementShare<2>& out) {
    const double restLength = material.restLength;
    // This return and the kNone ones leave `out` unwritten, so a caller may read it only after
    // kFull.
    if (restLength < 0.0) {
        return SpringEffect::kMarkOnly;
    }
    const Vector3 offset = end2 - end1;
    const double currentLength = length(offset);
    double stiffness = material.stretchStiffness;
    if (restLength > 0.0) {
        if (currentLength == 0.0) {
            return SpringEffect::kNone;
        }
        // Only reached with a positive rest length, so a zero-length spring keeps its stretch
        // stiffness.
        if (currentLength < restLength) {
            stiffness = material.compressionStiffness;
        }
        if (stiffness == 0.0) {
            return SpringEffect::kNone;
        }
    }
    out = weightedShare<2>(
        springPull(offset, currentLength, stiffness, material.damping, restLength, weights), {1.0, -1.0});
    return SpringEffect::kFull;
}

ElementShare<4> attachSpringShare(const Vector3 (&corners)[4], double baryB, double baryC,
                                  const AttachSpringMaterial& material, const JacobianWeights& weights) {
    const double baryRest = 1.0 - baryB - baryC;
    const Vector3 target = baryB * corners[1] + baryC * corners[2] + baryRest * corners[3];
    const Vector3 offset = target - corners[0];
    // No early return is needed when the points coincide: the direction is then zero, so a
    // positive rest length yields zero force and a zero block.
    const SpringPull pull = springPull(offset, length(offset), material.stiffness, material.damping,
                                       material.restLength, weights);
    return weightedShare<4>(pull, {1.0, -baryB, -baryC, -baryRest});
}
