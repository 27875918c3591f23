#pragma once

#include "solver/forces/ElementShare.h"
#include "solver/forces/Vector3.h"

// Repulsion springs between two nearby parts of the cloth: a vertex p and the point y = w0 a + w1 b + w2 c
// of a triangle, or the point alpha0 a + alpha1 b of a partner edge and the point beta0 c + beta1 d of an
// edge. With d the offset between the two points, the damped spring has the energy 1/2 k (|d| - r)^2 and
// holds the points r apart; the pull-back spring, for pairs that have passed through each other, pulls
// with 3k (|d| + r) towards and through the other side. Corners are (a, b, c, p) or (a, b, c, d), pairs in
// ElementShare<4>'s order. Every block is gamma_i gamma_j (c_n P + c_t (I - P)) with gamma the weight of
// each corner in d, P the projector on the block normal, c_n the normal coefficient and c_t the
// tangential friction coefficient. Each kernel writes every part of `share`, which the caller keeps where
// the shares are gathered.

// The constants of one step's repulsion.
struct RepulsionCoefficients {
    double stiffness = 0.0;            // k
    double dampingCoefficient = 0.0;   // 2h/3
    double stiffnessCoefficient = 0.0; // 4h^2/9
    double meanFriction = 0.0;         // damped springs only
};

// (b - a) x (c - a) over its length; the zero vector stays zero.
Vector3 unitTriangleNormal(const Vector3& a, const Vector3& b, const Vector3& c);

// Blocks about the triangle's unit normal; c_n = k 4h^2/9 + 0.01 2h/3, c_t = friction 2h/3 (r - |d|).
void vertexFaceRepulsion(const Vector3& a, const Vector3& b, const Vector3& c, const double (&w)[3],
                         const Vector3& p, double r, const RepulsionCoefficients& coefficients,
                         ElementShare<4>& share);
// Blocks 3k 4h^2/9 n n^T.
void vertexFaceRepulsionNoDamping(const Vector3& a, const Vector3& b, const Vector3& c, const double (&w)[3],
                                  const Vector3& p, double r, const RepulsionCoefficients& coefficients,
                                  ElementShare<4>& share);

// Blocks about d's direction, or for touching points the normal of the two edges, or for touching
// parallel edges every direction.
void edgeEdgeRepulsion(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                       const double (&partnerWeights)[2], const double (&edgeWeights)[2], double r,
                       const RepulsionCoefficients& coefficients, ElementShare<4>& share);
void edgeEdgeRepulsionNoDamping(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                                const double (&partnerWeights)[2], const double (&edgeWeights)[2], double r,
                                const RepulsionCoefficients& coefficients, ElementShare<4>& share);
