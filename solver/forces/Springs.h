#pragma once

#include "solver/Matrix3.h"
#include "solver/forces/ElementShare.h"
#include "solver/forces/Vector3.h"

// The directions a spring of unit direction n, length L and rest length R resists: every direction
// (I) for a zero rest length; its own direction and the part 1 - R/L of the plane across it when it is
// stretched (L > R), which makes the block the exact stiffness of the spring; its own direction alone when
// it is compressed, where the exact sideways part 1 - R/L would be negative and the matrix indefinite. A
// spring of no length has no direction and, with a rest length, no sideways part either.
Matrix3 springProjector(const Vector3& direction, double length, double restLength);

// One spring from end 1 to end 2 with offset d = end 2 - end 1 and length L = |d|: the force
// k (L - R) d / L on end 1 (k d for a zero rest length) and the block (weights.stiffness x k
// + weights.damping x damping) P with P the projector above. Damping acts only through the block.
struct SpringPull {
    Vector3 force;
    Matrix3 block;
};
SpringPull springPull(const Vector3& offset, double length, double stiffness, double damping,
                      double restLength, const JacobianWeights& weights);

// What a spring record does to the system.
enum class SpringEffect {
    kNone,     // nothing, not even in-system marks
    kMarkOnly, // its vertex ends enter the system without force or block
    kFull,     // its share applies
};

struct SpringMaterial {
    double stretchStiffness = 0.0;     // while at least restLength long
    double compressionStiffness = 0.0; // while shorter
    double damping = 0.0;
    double restLength = 0.0;
};

// A spring between two points: end 1 receives the pull, end 2 its reaction, the diagonal blocks are the
// pull's block and the pair block its negative, so the spring conserves momentum. A negative rest length
// only marks; a spring with a rest length whose ends coincide, or whose stiffness for its state is zero,
// does nothing. A zero-length spring applies even without stiffness, for its damping.
SpringEffect springShare(const Vector3& end1, const Vector3& end2, const SpringMaterial& material,
                         const JacobianWeights& weights, ElementShare<2>& out);

struct AttachSpringMaterial {
    double stiffness = 0.0;
    double damping = 0.0;
    double restLength = 0.0;
};

// A spring from a vertex (corner 0) to the point y = b0 x1 + b1 x2 + (1 - b0 - b1) x3 of a triangle
// (corners 1 to 3). The triangle's corners share the reaction by their weights: with
// g = (1, -b0, -b1, -(1 - b0 - b1)), corner m receives g_m times the vertex's pull and the block between
// corners m and n is g_m g_n times the pull's block (pairs in ElementShare<4>'s order). The spring pulls
// with the one stiffness whether stretched or compressed.
ElementShare<4> attachSpringShare(const Vector3 (&corners)[4], double baryB, double baryC,
                                  const AttachSpringMaterial& material, const JacobianWeights& weights);
