// Forces and Jacobian blocks of the self-contact repulsion springs.
#include "solver/forces/SelfRepulsion.h"

#include "solver/forces/Matrix3Helpers.h"

namespace {

// Below this length the offset between the two points of an edge pair has no usable direction.
constexpr double kShortestDirection = 1e-15;
// The small damping every damped repulsion adds along its normal.
constexpr double kNormalDamping = 0.01;

// The block c_n P + c_t (I - P) for the projector P = n n^T, or with P = I when the pair has no normal
// and resists in every direction.
Matrix3 repulsionBlock(const Vector3& n, bool allDirections, double normalCoefficient,
                       double tangentialCoefficient) {
    if (allDirections) {
        return scaledIdentity(normalCoefficient);
    }
    const Matrix3 projector = outerProduct(n, n);
    Matrix3 block = scaledIdentity(tangentialCoefficient);
    matrix3AddTo(block, matrix3Scale(normalCoefficient - tangentialCoefficient, projector));
    return block;
}

// d = sum gamma_i x_i. The force on corner i is -gamma_i pull n_d, the block between i and j
// gamma_i gamma_j block.
void pairShare(const double (&gamma)[4], const Vector3& d, double pull, const Matrix3& block,
               ElementShare<4>& share) {
    const Vector3 direction = unitOrZero(d, length(d));
    for (int i = 0; i < 4; ++i) {
        share.force[i] = (-gamma[i] * pull) * direction;
        share.diagonal[i] = matrix3Scale(gamma[i] * gamma[i], block);
        for (int j = i + 1; j < 4; ++j) {
            share.pairs[ElementShare<4>::pairIndex(i, j)] = matrix3Scale(gamma[i] * gamma[j], block);
        }
    }
}

// The spring of one pair: damped (energy 1/2 k (|d| - r)^2, blocks c_n = k 4h^2/9 + 0.01 2h/3 about n and
// the friction c_t across it) or the pull-back spring (3k (|d| + r), blocks 3k 4h^2/9 about n alone).
void repulsion(const double (&gamma)[4], const Vector3& d, const Vector3& n, bool allDirections, double r,
               const RepulsionCoefficients& k, bool damped, ElementShare<4>& share) {
    const double distance = length(d);
    if (!damped) {
        const Matrix3 block =
            repulsionBlock(n, allDirections, 3.0 * k.stiffness * k.stiffnessCoefficient, 0.0);
        pairShare(gamma, d, 3.0 * k.stiffness * (distance + r), block, share);
        return;
    }
    const double normalCoefficient =
        k.stiffness * k.stiffnessCoefficient + kNormalDamping * k.dampingCoefficient;
    // Not clamped: a pair held farther apart than r is drawn together and damps with a negative coefficient.
    const double tangentialCoefficient = k.meanFriction * k.dampingCoefficient * (r - distance);
    pairShare(gamma, d, k.stiffness * (distance - r),
              repulsionBlock(n, allDirections, normalCoefficient, tangentialCoefficient), share);
}

// d = p - (w0 a + w1 b + w2 c), blocks about the triangle's normal.
void vertexFace(const Vector3& a, const Vector3& b, const Vector3& c, const double (&w)[3], const Vector3& p,
                double r, const RepulsionCoefficients& k, bool damped, ElementShare<4>& share) {
    const double gamma[4] = {-w[0], -w[1], -w[2], 1.0};
    const Vector3 d = p - (w[0] * a + w[1] * b + w[2] * c);
    repulsion(gamma, d, unitTriangleNormal(a, b, c), false, r, k, damped, share);
}

// The edge pair's block normal: d's direction, else the normal of the two edges, else (parallel edges
// that touch) every direction.
Vector3 edgeEdgeNormal(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                       const Vector3& offset, bool& allDirections) {
    allDirections = false;
    const double distance = length(offset);
    if (distance >= kShortestDirection) {
        return (1.0 / distance) * offset;
    }
    const Vector3 across = cross(b - a, d - c);
    const double acrossLength = length(across);
    if (acrossLength < kShortestDirection) {
        allDirections = true;
        return {};
    }
    return (1.0 / acrossLength) * across;
}

// d = (alpha0 a + alpha1 b) - (beta0 c + beta1 d).
void edgeEdge(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
              const double (&alpha)[2], const double (&beta)[2], double r, const RepulsionCoefficients& k,
              bool damped, ElementShare<4>& share) {
    const double gamma[4] = {alpha[0], alpha[1], -beta[0], -beta[1]};
    const Vector3 offset = (alpha[0] * a + alpha[1] * b) - (beta[0] * c + beta[1] * d);
    bool allDirections = false;
    const Vector3 n = edgeEdgeNormal(a, b, c, d, offset, allDirections);
    repulsion(gamma, offset, n, allDirections, r, k, damped, share);
}

} // namespace

Vector3 unitTriangleNormal(const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 n = cross(b - a, c - a);
    return unitOrZero(n, length(n));
}

void vertexFaceRepulsion(const Vector3& a, const Vector3& b, const Vector3& c, const double (&w)[3],
                         const Vector3& p, double r, const RepulsionCoefficients& coefficients,
                         ElementShare<4>& share) {
    vertexFace(a, b, c, w, p, r, coefficients, true, share);
}

void vertexFaceRepulsionNoDamping(const Vector3& a, const Vector3& b, const Vector3& c, const double (&w)[3],
                                  const Vector3& p, double r, const RepulsionCoefficients& coefficients,
                                  ElementShare<4>& share) {
    vertexFace(a, b, c, w, p, r, coefficients, false, share);
}

void edgeEdgeRepulsion(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                       const double (&partnerWeights)[2], const double (&edgeWeights)[2], double r,
                       const RepulsionCoefficients& coefficients, ElementShare<4>& share) {
    edgeEdge(a, b, c, d, partnerWeights, edgeWeights, r, coefficients, true, share);
}

void edgeEdgeRepulsionNoDamping(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                                const double (&partnerWeights)[2], const double (&edgeWeights)[2], double r,
                                const RepulsionCoefficients& coefficients, ElementShare<4>& share) {
    edgeEdge(a, b, c, d, partnerWeights, edgeWeights, r, coefficients, false, share);
}
