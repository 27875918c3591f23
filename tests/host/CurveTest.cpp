/*
 * Tests NURBS curves against shapes with known answers: a rational circle, a straight cubic and an
 * uneven cubic with interior knots. Points, tangents, lengths and the search for a parameter by
 * length are compared with plain geometry or with finite differences. Further tests cover
 * reversal, the refusal of curve descriptions that do not fit, and the matrix a curve node puts on
 * its world space output. The builders return data objects, and function sets are attached to
 * these to read or change the curve inside.
 */
#include "TestScene.h"

#include <maya/MDagPath.h>
#include <maya/MFnGeometryData.h>
#include <maya/MFnNurbsCurve.h>
#include <maya/MFnNurbsCurveData.h>

#include <cmath>
#include <random>

namespace {

// Makes an empty data object and creates the curve inside it. If the description is refused, the
// object is still returned but holds no curve, so failure shows in `status` or in a control point
// count of 0. The number of knots must be control points + degree - 1; the circle below has 9 + 2
// - 1 = 10.
MObject makeCurve(const std::vector<MPoint>& cvs, const std::vector<double>& knots, unsigned degree,
                  bool rational, MStatus* status = nullptr) {
    MFnNurbsCurveData dataFn;
    MObject data = dataFn.create();
    MFnNurbsCurve().create(MPointArray(cvs.data(), static_cast<unsigned>(cvs.size())),
                           MDoubleArray(knots.data(), static_cast<unsigned>(knots.size())), degree,
                           MFnNurbsCurve::kOpen, false, rational, data, status);
    return data;
}

// The exact rational quadratic circle of radius r about the origin in the xy plane, starting at (r, 0).
MObject circle(double r) {
    // The cosine of 45 degrees, the weight that turns a quadratic with a square corner into an
    // exact quarter circle. Positions are not multiplied by the weight: halfway along the first
    // arc, x is r * (0.25 + 0.5 * w) / (0.5 + 0.5 * w), about 0.7071 r.
    const double w = std::sqrt(0.5);
    return makeCurve({{r, 0, 0, 1},
                      {r, r, 0, w},
                      {0, r, 0, 1},
                      {-r, r, 0, w},
                      {-r, 0, 0, 1},
                      {-r, -r, 0, w},
                      {0, -r, 0, 1},
                      {r, -r, 0, w},
                      {r, 0, 0, 1}},
                     {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}, 2, true);
}

// A cubic with interior knots whose control points are not evenly spread.
MObject wavyCubic(bool rational) {
    return makeCurve(
        {{0, 0, 0, 1}, {1, 2, 0, 0.5}, {3, -1, 1, 2}, {4, 0, 2, 1}, {6, 3, 0, 0.7}, {7, 1, -1, 1}},
        {0, 0, 0, 0.5, 2, 3, 3, 3}, 3, rational);
}

TEST(CurveTest, PointsOfACircleLieOnItAndItsLengthIsExact) {
    const double r = 2.5;
    MFnNurbsCurve curve(circle(r));
    double start = -1;
    double end = -1;
    ASSERT_TRUE(curve.getKnotDomain(start, end));
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(end, 4.0);
    // Steps of 0.1 also land on the knots 1, 2 and 3, where two quarter arcs meet and the tangent
    // must still be right.
    for (int i = 0; i <= 40; ++i) {
        const double t = 4.0 * i / 40.0;
        MPoint p;
        ASSERT_TRUE(curve.getPointAtParam(t, p));
        EXPECT_NEAR(std::hypot(p.x, p.y), r, 1e-12) << t;
        const MVector tangent = curve.tangent(t);
        EXPECT_NEAR(tangent.length(), 1.0, 1e-12);
        EXPECT_NEAR(tangent * MVector(p.x, p.y, 0), 0.0, 1e-12) << "a circle's tangent is across its radius";
        EXPECT_GT((MVector(p.x, p.y, 0) ^ tangent).z, 0.0) << "the circle runs anticlockwise";
    }
    // The result must be good to 1e-6 even if the caller asks for no better than 1e-3.
    for (const double tolerance : {1e-6, 1e-3}) {
        EXPECT_NEAR(curve.length(tolerance), 2 * M_PI * r, 1e-6) << tolerance;
    }
}

TEST(CurveTest, AStraightCurveIsAsLongAsItsChord) {
    // The control points are on one line but unevenly spaced, so speed varies with the parameter
    // while direction does not. The chord from the origin to (10, 10, 10) is sqrt(300) long.
    MFnNurbsCurve curve(
        makeCurve({{0, 0, 0}, {1, 1, 1}, {5, 5, 5}, {10, 10, 10}}, {0, 0, 0, 1, 1, 1}, 3, false));
    EXPECT_NEAR(curve.length(1e-6), std::sqrt(300.0), 1e-6);
    for (const double t : {0.0, 0.3, 1.0}) {
        const MVector tangent = curve.tangent(t);
        EXPECT_NEAR(tangent.x, 1 / std::sqrt(3.0), 1e-12);
        EXPECT_NEAR(tangent.z, 1 / std::sqrt(3.0), 1e-12);
    }
}

TEST(CurveTest, ParameterFromLengthInvertsLength) {
    const double r = 1.5;
    MFnNurbsCurve curve(circle(r));
    const double total = curve.length(1e-9);
    for (const double fraction : {0.01, 0.2, 0.25, 0.5, 0.61, 0.999}) {
        // The parameter is not proportional to arc length within a quarter, so the answer is
        // judged by the angle of the point it gives; angle times radius is the arc length
        // travelled from (r, 0).
        const double t = curve.findParamFromLength(fraction * total);
        MPoint p;
        curve.getPointAtParam(t, p);
        double angle = std::atan2(p.y, p.x);
        // atan2 turns negative past half a circle: at fraction 0.61 it gives about -140.4 degrees,
        // which becomes 219.6.
        if (angle < 0) {
            angle += 2 * M_PI;
        }
        EXPECT_NEAR(angle * r, fraction * total, 1e-9) << fraction;
    }
    EXPECT_EQ(curve.findParamFromLength(-0.5), 0.0) << "held to the domain";
    EXPECT_EQ(curve.findParamFromLength(total + 1e-7), 4.0);
    EXPECT_EQ(curve.findParamFromLength(total * 3), 4.0);
}

TEST(CurveTest, TangentsAreTheNormalisedDerivative) {
    for (const bool rational : {false, true}) {
        MFnNurbsCurve curve(wavyCubic(rational));
        // 0.5 is an interior knot, so the two sample points of the difference lie in different
        // spans there. The outermost parameters leave room for a step of h inside the domain 0 to
        // 3.
        for (const double t : {0.1, 0.5, 0.7, 1.9, 2.5, 2.95}) {
            MPoint before;
            MPoint after;
            const double h = 1e-6;
            curve.getPointAtParam(t - h, before);
            curve.getPointAtParam(t + h, after);
            const MVector difference = (after - before).normal();
            const MVector tangent = curve.tangent(t);
            EXPECT_NEAR((difference - tangent).length(), 0.0, 1e-7) << rational << " at " << t;
        }
        MPoint first;
        curve.getPointAtParam(0.0, first);
        EXPECT_EQ(first, MPoint(0, 0, 0)) << "a clamped curve starts at its first control point";
    }
}

TEST(CurveTest, ReversingRunsTheSamePointsTheOtherWay) {
    const MObject original = wavyCubic(true);
    MFnNurbsCurveData dataFn;
    const MObject copy = dataFn.create();
    MFnNurbsCurve reversed;
    // reverse() works in place, so it is given a copy and the original stays available for
    // comparison.
    ASSERT_FALSE(reversed.copy(original, copy).isNull());
    ASSERT_TRUE(reversed.reverse());
    double start = 0;
    double end = 0;
    reversed.getKnotDomain(start, end);
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(end, 3.0);
    MFnNurbsCurve forward(original);
    for (const double t : {0.0, 0.4, 1.3, 3.0}) {
        MPoint a;
        MPoint b;
        forward.getPointAtParam(t, a);
        // The domain stays 0 to 3, and parameter t becomes 3 - t: the point at 0.4 is found at
        // 2.6. For this the uneven interior knots 0.5 and 2 have to be mirrored to 2.5 and 1.
        reversed.getPointAtParam(3.0 - t, b);
        EXPECT_NEAR(a.distanceTo(b), 0.0, 1e-12) << t;
        // The tangents are opposite unit vectors, so their sum vanishes.
        EXPECT_NEAR((forward.tangent(t) + reversed.tangent(3.0 - t)).length(), 0.0, 1e-9);
    }
    EXPECT_NEAR(reversed.length(1e-9), forward.length(1e-9), 1e-9);
}

TEST(CurveTest, CreateRefusesCurvesThatDoNotFit) {
    struct Case {
        const char* what;
        std::vector<MPoint> cvs;
        std::vector<double> knots;
        unsigned degree;
        bool rational;
    };
    // "Too few control points" has the fitting 2 + 3 - 1 = 4 knots and fails because a cubic needs
    // four points, while "one knot too many" gives five where 3 + 2 - 1 = 4 fit.
    const Case cases[] = {
        {"degree 0", {{0, 0, 0}, {1, 0, 0}}, {0}, 0, false},
        {"too few control points", {{0, 0, 0}, {1, 0, 0}}, {0, 0, 1, 1}, 3, false},
        {"one knot too many", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 0, 1, 1, 1}, 2, false},
        {"decreasing knots", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 0.5}, 1, false},
        {"an empty domain", {{0, 0, 0}, {1, 0, 0}}, {1, 1}, 1, false},
        {"a zero weight", {{0, 0, 0}, {1, 0, 0, 0}}, {0, 1}, 1, true},
        {"a point that is not a number", {{0, 0, 0}, {std::nan(""), 0, 0}}, {0, 1}, 1, false},
        {"an infinite knot", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, HUGE_VAL}, 2, false}};
    for (const Case& c : cases) {
        MStatus status;
        const MObject data = makeCurve(c.cvs, c.knots, c.degree, c.rational, &status);
        EXPECT_FALSE(status) << c.what;
        // A refused create must not leave a partly built curve in the data object.
        EXPECT_EQ(MFnNurbsCurve(data).numCVs(), 0) << c.what;
    }
    MStatus status;
    // The same zero weight that is refused for a rational curve does no harm here, because the
    // weights are not read.
    makeCurve({{0, 0, 0}, {1, 0, 0, 0}}, {0, 1}, 1, false, &status);
    EXPECT_TRUE(status) << "a non-rational curve takes its weights as 1";
    MPoint p;
    // The call reports the bad parameter and still writes a point, the one at the end of the
    // domain.
    EXPECT_EQ(MFnNurbsCurve(circle(1)).getPointAtParam(4.5, p), MS::kInvalidParameter);
    EXPECT_NEAR(p.x, 1.0, 1e-12) << "a parameter beyond the domain is held to it";
}

using CurveNodeTest = TestScene;

TEST_F(CurveNodeTest, WorldSpaceCarriesTheTransformsMatrix) {
    const MObject shape = create("nurbsCurve", "arcShape");
    ASSERT_TRUE(plug(shape, "create").setValue(circle(1.0)));
    MDagPath path;
    MDagPath::getAPathTo(shape, path);
    // Only the shape was asked for, so its transform is reached through the path.
    const MObject transform = path.transform();
    plug(transform, "translateZ").setValue(4.0);
    plug(transform, "rotateZ").setValue(M_PI / 2);
    // The data from this output holds the curve together with the transform's matrix. kWorld
    // applies that matrix and kObject leaves it out, so the start (1, 0, 0) becomes (0, 1, 4)
    // after the quarter turn and the move in z.
    const MObject world = plug(shape, "worldSpace").elementByLogicalIndex(0).asMObject();
    MFnNurbsCurve curve(world);
    MPoint p;
    curve.getPointAtParam(0.0, p, MSpace::kWorld);
    EXPECT_NEAR(p.distanceTo(MPoint(0, 1, 4)), 0.0, 1e-12);
    curve.getPointAtParam(0.0, p, MSpace::kObject);
    EXPECT_NEAR(p.distanceTo(MPoint(1, 0, 0)), 0.0, 1e-12);
    // The start tangent (0, 1, 0) is turned with the curve but not moved by the translation.
    EXPECT_NEAR((curve.tangent(0.0, MSpace::kWorld) - MVector(-1, 0, 0)).length(), 0.0, 1e-12);
    EXPECT_NEAR(curve.length(1e-6), 2 * M_PI, 1e-6);
    MFnNurbsCurve(path).getPointAtParam(0.0, p, MSpace::kWorld);
    EXPECT_NEAR(p.distanceTo(MPoint(0, 1, 4)), 0.0, 1e-12) << "a path's world space is the shape's";
}

} // namespace
