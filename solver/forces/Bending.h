#pragma once

#include "solver/Matrix3.h"
#include "solver/forces/DihedralAngle.h"
#include "solver/forces/ElementShare.h"
#include "solver/forces/Matrix3Helpers.h"
#include "solver/forces/Vector3.h"

// The signed dihedral angle of a bend element and its derivatives. Corners: x0 = opposite vertex 1,
// x1 = hinge vertex 0, x2 = hinge vertex 1, x3 = opposite vertex 2; triangle 1 is (x0, x1, x2), triangle 2
// is (x1, x2, x3).
struct DihedralDerivatives {
    // Angle, wing heights and wing-tip distance.
    DihedralMeasure fold;
    // d_m = -d(angle)/dx_m; the four sum to zero.
    Vector3 directions[4];
    // Non-zero for a degenerate corner set only: the weight a of its graph Laplacian blocks.
    double laplacianWeight = 0.0;

    // The Gauss-Newton block B_mn = -d_m d_n^T (the second derivatives of the angle are left out), or the
    // Laplacian's block of a degenerate corner set. The blocks are made where they are used, so that an
    // element never stores or copies them.
    Matrix3 block(int m, int n) const {
        if (laplacianWeight != 0.0) {
            return scaledIdentity(m == n ? -3.0 * laplacianWeight : laplacianWeight);
        }
        return scaledOuterProduct(-1.0, directions[m], directions[n]);
    }
};

// A corner set whose triangle normal is shorter than 5e-4 x its rest area (restArea1, restArea2), or whose
// hinge is shorter than 5e-4 x `meanEdgeLength`, is degenerate: angle, directions, heights and wing-tip
// distance are zero, and the blocks are those of a graph Laplacian, -3a I on the diagonal and a I between
// corners with a = 1 / sqrt(restArea1 x restArea2), so the element still ties its corners together.
// Returns the angle.
double dihedralAngleDerivatives(double restArea1, double restArea2, double meanEdgeLength, const Vector3& x0,
                                const Vector3& x1, const Vector3& x2, const Vector3& x3,
                                DihedralDerivatives& out);

// The bend material of one element; `wrinkleOffset` (radians) shifts the angle the element pulls towards
// without changing its rest angle.
struct BendMaterial {
    double bend = 0.0;
    double bendDamp = 0.0;
    double bendYield = 0.0;
    double bendPlasticity = 0.0;
    double wrinkleOffset = 0.0;
};

// The plastic flow of a rest angle: when `angle` lies further than the yield from `restAngle`, the rest
// angle moves the fraction `plasticity` of the excess towards it (with plasticity 1 it ends exactly the
// yield away). A yield below zero counts as zero; plasticity 0 or less never moves the rest angle.
double plasticRestAngle(double angle, double restAngle, double yield, double plasticity);

// The share of one bend element whose triangles have the rest areas restArea1 and restArea2 (both
// non-zero), given its dihedral derivatives at the current positions. The element pulls its angle towards
// restAngle + wrinkleOffset with the force bend x k_b x (angle - restAngle - wrinkleOffset) along the
// directions, k_b = 4 (restArea1 + restArea2) / l^2 and l the wing-tip distance corrected to the arc
// length, l x angle / sin(angle). Its blocks are
// (stiffness x bend x k_b + damping x (restArea1 + restArea2) x bendDamp) d_m d_n^T.
// `restAngle` first flows plastically towards the current angle and keeps the new value. An element
// without wing-tip distance (degenerate, or folded flat onto equal wings) adds its blocks with k_b = 1
// and no force, and its rest angle stays.
void bendElementShare(const DihedralDerivatives& derivatives, double restArea1, double restArea2,
                      const BendMaterial& material, const JacobianWeights& weights, double& restAngle,
                      ElementShare<4>& out);
