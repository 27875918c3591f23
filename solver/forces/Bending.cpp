#include "solver/forces/Bending.h"

#include <algorithm>
#include <cmath>

#include "solver/forces/Matrix3Helpers.h"

namespace {

constexpr double kDegenerateFraction = 5e-4;
// Below this angle sin(angle) / angle is 1 to round-off, and the arc correction would divide 0 by 0.
constexpr double kArcCorrectionAngle = 1e-6;

void setDegenerate(double restArea1, double restArea2, DihedralDerivatives& out) {
    out = DihedralDerivatives{};
    out.laplacianWeight = 1.0 / std::sqrt(restArea1 * restArea2);
}

} // namespace

double dihedralAngleDerivatives(double restArea1, double restArea2, double meanEdgeLength, const Vector3& x0,
                                const Vector3& x1, const Vector3& x2, const Vector3& x3,
                                DihedralDerivatives& out) {
    const DihedralFrame frame = dihedralFrame(x0, x1, x2, x3);
    if (frame.normal1Length < kDegenerateFraction * restArea1 ||
        frame.normal2Length < kDegenerateFraction * restArea2 ||
        frame.hingeLength < kDegenerateFraction * meanEdgeLength) {
        setDegenerate(restArea1, restArea2, out);
        return 0.0;
    }
    out.fold = measureFold(frame);

    // Each hinge vertex takes the wing tips' directions in the proportions in which the feet of the
    // tips divide the hinge.
    Vector3* d = out.directions;
    const Vector3& e = frame.unitHinge;
    const double hingeLength = frame.hingeLength;
    d[0] = (-1.0 / out.fold.height1) * frame.unit1;
    d[3] = (-1.0 / out.fold.height2) * frame.unit2;
    const double s0 = dot(x0 - x2, e) / hingeLength;
    const double s1 = dot(x1 - x0, e) / hingeLength;
    const double s3 = dot(x1 - x3, e) / hingeLength;
    const double s2 = dot(x3 - x2, e) / hingeLength;
    d[1] = -(s0 * d[0]) - s2 * d[3];
    d[2] = -(s1 * d[0]) - s3 * d[3];
    out.laplacianWeight = 0.0;
    return out.fold.angle;
}

double plasticRestAngle(double angle, double restAngle, double yield, double plasticity) {
    if (plasticity <= 0.0) {
        return restAngle;
    }
    // A negative yield would move the rest angle past the current angle, and with no excess at all
    // would make 0 x infinity.
    const double limit = std::max(yield, 0.0);
    const double excess = angle - restAngle;
    const double size = std::abs(excess);
    if (size <= limit) {
        return restAngle;
    }
    return restAngle + (1.0 - limit / size) * excess * plasticity;
}

void bendElementShare(const DihedralDerivatives& derivatives, double restArea1, double restArea2,
                      const BendMaterial& material, const JacobianWeights& weights, double& restAngle,
                      ElementShare<4>& out) {
    const double areaSum = restArea1 + restArea2;
    const double damping = weights.damping * areaSum * material.bendDamp;
    out = ElementShare<4>{};
    double blockWeight = weights.stiffness * material.bend + damping;
    if (derivatives.fold.tipDistance != 0.0) {
        const double angle = derivatives.fold.angle;
        double distance = derivatives.fold.tipDistance;
        if (std::abs(angle) >= kArcCorrectionAngle) {
            distance *= angle / std::sin(angle);
        }
        restAngle = plasticRestAngle(angle, restAngle, material.bendYield, material.bendPlasticity);

        const double stiffness = 4.0 * areaSum / (distance * distance);
        const double forceSize = material.bend * stiffness * (angle - restAngle - material.wrinkleOffset);
        for (int m = 0; m < 4; ++m) {
            out.force[m] = forceSize * derivatives.directions[m];
        }
        blockWeight = weights.stiffness * stiffness * material.bend + damping;
    }
    // Each block is made straight into the share from the directions: an element stores no block twice.
    for (int m = 0; m < 4; ++m) {
        out.diagonal[m] = matrix3Scale(-blockWeight, derivatives.block(m, m));
        for (int n = m + 1; n < 4; ++n) {
            out.pairs[ElementShare<4>::pairIndex(m, n)] = matrix3Scale(-blockWeight, derivatives.block(m, n));
        }
    }
}
