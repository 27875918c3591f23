// The line and plane filters, the carrying of directions and normals between a node's space and world
// space, and the direction manipulators' conversions, all without a scene.
#include "nodes/constraints/ConstraintFilters.h"
#include "nodes/constraints/DirectionConversions.h"
#include "nodes/constraints/DirectionTransforms.h"

#include "Translation.h"

#include <maya/MTransformationMatrix.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using weftrix::DirectionKind;

MMatrix scaling(double x, double y, double z) {
    MMatrix m;
    m[0][0] = x;
    m[1][1] = y;
    m[2][2] = z;
    return m;
}

// With row vectors a positive angle turns x towards y, so a quarter turn takes (1, 0, 0) to (0, 1,
// 0).
MMatrix rotationAboutZ(double angle) {
    MTransformationMatrix transform;
    const double angles[3] = {0.0, 0.0, angle};
    transform.setRotation(angles, MTransformationMatrix::kXYZ);
    return transform.asMatrix();
}

// The filter a line or plane constraint node computes: the direction scaled to unit length, carried into
// world space and handed to the filter helper.
Matrix3 nodeFilter(DirectionKind kind, const MVector& direction, const MMatrix& matrix) {
    const MVector unit = weftrix::unitOrAsGiven(direction);
    // Not const, because the filter helpers scale the vector they are given to unit length in
    // place.
    Vector3 world = weftrix::directionToWorld(kind, {unit.x, unit.y, unit.z}, weftrix::linearPartOf(matrix));
    Matrix3 filter;
    if (kind == DirectionKind::Line) {
        weftrix::LineFilterMatrix(world, filter);
    } else {
        weftrix::PlaneFilterMatrix(world, filter);
    }
    return filter;
}

void expectFilter(const Matrix3& actual, const Matrix3& expected, const char* name) {
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-15) << name << " element " << i;
    }
}

TEST(DirectionFiltersTest, FiltersFollowTheDirectionThroughTheMatrix) {
    const double s = std::sqrt(0.5);
    // An empty initializer for the filter stands for nine zeros, the result for a zero direction
    // of either kind. In the turned cases, 45 degrees takes the line (1, 0, 0) to (s, s, 0), whose
    // products are all 0.5. The same turn takes the normal (s, -s, 0) to the x axis, so the
    // plane's filter keeps y and z.
    const struct {
        const char* name;
        DirectionKind kind;
        MVector direction;
        MMatrix matrix;
        Matrix3 filter;
    } cases[] = {
        {"line (2, 0, 0)", DirectionKind::Line, {2, 0, 0}, MMatrix(), {{1, 0, 0, 0, 0, 0, 0, 0, 0}}},
        {"plane (0, 0, 5)", DirectionKind::Plane, {0, 0, 5}, MMatrix(), {{1, 0, 0, 0, 1, 0, 0, 0, 0}}},
        {"line (1, 1, 0), x scaled by 2",
         DirectionKind::Line,
         {1, 1, 0},
         scaling(2, 1, 1),
         {{0.8, 0.4, 0, 0.4, 0.2, 0, 0, 0, 0}}},
        {"zero line", DirectionKind::Line, {0, 0, 0}, scaling(2, 3, 4), {}},
        {"zero plane", DirectionKind::Plane, {0, 0, 0}, MMatrix(), {}},
        {"line, translated",
         DirectionKind::Line,
         {0, 3, 0},
         translation(5, 6, 7),
         {{0, 0, 0, 0, 1, 0, 0, 0, 0}}},
        {"line, turned about z",
         DirectionKind::Line,
         {1, 0, 0},
         rotationAboutZ(M_PI / 4),
         {{0.5, 0.5, 0, 0.5, 0.5, 0, 0, 0, 0}}},
        {"plane, turned about z",
         DirectionKind::Plane,
         {s, -s, 0},
         rotationAboutZ(M_PI / 4),
         {{0, 0, 0, 0, 1, 0, 0, 0, 1}}},
    };
    for (const auto& c : cases) {
        expectFilter(nodeFilter(c.kind, c.direction, c.matrix), c.filter, c.name);
    }
}

// A plane's normal stays perpendicular to the plane it is carried with, under any invertible matrix.
TEST(DirectionFiltersTest, APlaneNormalStaysPerpendicularUnderNonUniformScaleAndShear) {
    MMatrix sheared = scaling(3, 0.5, 2);
    // The entries off the diagonal add shear, so that carrying a normal and carrying a vector give
    // different directions. With a rotation alone this test could not tell them apart.
    sheared[1][0] = 0.7;
    sheared[2][1] = -1.2;
    const Matrix3 linear = weftrix::linearPartOf(sheared * rotationAboutZ(0.3));
    const Vector3 normal{0.2, -0.5, 0.9};
    // Two directions in the plane, carried as vectors.
    const Vector3 inPlane[2] = {cross(normal, {1, 0, 0}), cross(normal, {0, 1, 0})};
    const Vector3 worldNormal = weftrix::directionToWorld(DirectionKind::Plane, normal, linear);
    for (const Vector3& tangent : inPlane) {
        const Vector3 worldTangent = weftrix::directionToWorld(DirectionKind::Line, tangent, linear);
        EXPECT_NEAR(dot(worldNormal, worldTangent), 0.0, 1e-14);
    }
    // A uniform scale or a rotation gives what carrying the normal as a vector gives.
    for (const MMatrix& similar : {scaling(2.5, 2.5, 2.5), rotationAboutZ(1.1)}) {
        const Matrix3 m = weftrix::linearPartOf(similar);
        const Vector3 asNormal = weftrix::directionToWorld(DirectionKind::Plane, normal, m);
        const Vector3 asVector = weftrix::directionToWorld(DirectionKind::Line, normal, m);
        // Both results are scaled to unit length first, since carrying as a normal and as a vector
        // may give different lengths under a scale even where the directions agree.
        const Vector3 difference = (1.0 / length(asNormal)) * asNormal - (1.0 / length(asVector)) * asVector;
        EXPECT_NEAR(length(difference), 0.0, 1e-15);
    }
}

TEST(DirectionFiltersTest, DirectionsComeBackFromWorldSpace) {
    MMatrix m = scaling(3, 0.5, 2) * rotationAboutZ(0.8);
    // Overwriting this entry after the product adds shear, so the round trip is tested on more
    // than a scale and a rotation.
    m[2][0] = 0.4;
    const Matrix3 linear = weftrix::linearPartOf(m);
    const Vector3 direction{0.3, -0.4, 1.5};
    for (const DirectionKind kind : {DirectionKind::Line, DirectionKind::Plane}) {
        Vector3 back;
        // The whole vector has to come back, length included: `direction` is about 1.58 long and
        // is compared without being normalised.
        ASSERT_TRUE(
            weftrix::directionToNode(kind, weftrix::directionToWorld(kind, direction, linear), linear, back));
        EXPECT_NEAR(length(back - direction), 0.0, 1e-14);
    }
}

// A matrix without an inverse carries a normal as a vector, and no direction can be brought back.
TEST(DirectionFiltersTest, ASingularMatrixFallsBackAndRefusesTheWayBack) {
    const Matrix3 flat = weftrix::linearPartOf(scaling(1, 2, 0));
    EXPECT_TRUE(weftrix::isSingular(flat));
    // This matrix has a determinant of about 1e-18 but is just a small uniform scale and can be
    // inverted. The singularity test must therefore not compare the bare determinant with a fixed
    // limit larger than that.
    EXPECT_FALSE(weftrix::isSingular(weftrix::linearPartOf(scaling(1e-6, 1e-6, 1e-6))));
    // With no inverse to use, the normal is multiplied like a vector: (0, 1, 1) scaled by (1, 2,
    // 0) gives (0, 2, 0).
    const Vector3 world = weftrix::directionToWorld(DirectionKind::Plane, {0, 1, 1}, flat);
    EXPECT_EQ(world.x, 0.0);
    EXPECT_EQ(world.y, 2.0);
    EXPECT_EQ(world.z, 0.0);
    // A refused conversion must leave its output argument alone, so a caller can keep the earlier
    // value when the result is false.
    Vector3 untouched{7, 8, 9};
    for (const DirectionKind kind : {DirectionKind::Line, DirectionKind::Plane}) {
        EXPECT_FALSE(weftrix::directionToNode(kind, {1, 0, 0}, flat, untouched));
    }
    EXPECT_EQ(untouched.x, 7.0);
    // Here the fallback turns (0, 0, 1) into the zero vector, which then gives the zero filter.
    expectFilter(nodeFilter(DirectionKind::Plane, {0, 0, 1}, scaling(1, 1, 0)), {},
                 "a normal flattened to zero");
}

TEST(DirectionFiltersTest, DirectionsThatAreNotNumbersGiveTheZeroFilter) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The first three have a component that is not finite. In the last the components are finite,
    // but their squares overflow.
    for (const Vector3& bad :
         {Vector3{nan, 0, 0}, Vector3{inf, 0, 0}, Vector3{0, -inf, 1}, Vector3{1e300, 1e300, 0}}) {
        for (const bool line : {true, false}) {
            Vector3 direction = bad;
            Matrix3 filter;
            filter(1, 1) = 5.0;
            line ? weftrix::LineFilterMatrix(direction, filter)
                 : weftrix::PlaneFilterMatrix(direction, filter);
            for (const double element : filter.m) {
                EXPECT_TRUE(std::isfinite(element)) << bad.x << " " << bad.y << (line ? " line" : " plane");
            }
        }
    }
    // A matrix holding NaN has to count as singular. Ordered comparisons with NaN are false, so
    // the check must be written to let such a result fall on the singular side.
    EXPECT_TRUE(weftrix::isSingular(weftrix::linearPartOf(scaling(nan, 1, 1))));
}

TEST(DirectionFiltersTest, TheHelpersScaleTheCallersDirection) {
    // The length is 5, so the caller's vector becomes (0, 0.6, 0.8), and element (1, 2) of the
    // filter is 0.6 * 0.8 = 0.48. Callers that still need the original length must keep a copy.
    Vector3 direction{0, 3, 4};
    Matrix3 filter;
    weftrix::LineFilterMatrix(direction, filter);
    EXPECT_DOUBLE_EQ(direction.y, 0.6);
    EXPECT_DOUBLE_EQ(filter(1, 2), 0.48);
    // Scaling keeps the sign, so the normal ends as -1. The filter is the same for a normal and
    // its opposite, since the sign cancels in the products.
    Vector3 normal{0, 0, -2};
    weftrix::PlaneFilterMatrix(normal, filter);
    EXPECT_DOUBLE_EQ(normal.z, -1.0);
    expectFilter(filter, {{1, 0, 0, 0, 1, 0, 0, 0, 0}}, "plane");
}

TEST(DirectionFiltersTest, TheManipulatorShowsAndStoresThroughTheMatrix) {
    // The rotation applies first and the translation second: the point (1, 0, 0) turns to (0, 1,
    // 0) and then moves to (4, 6, 6).
    const MMatrix turned = rotationAboutZ(M_PI / 2) * translation(4, 5, 6);
    EXPECT_TRUE(weftrix::manipStartPoint(MPoint(1, 0, 0), turned).isEquivalent(MPoint(4, 6, 6), 1e-12));
    for (const DirectionKind kind : {DirectionKind::Line, DirectionKind::Plane}) {
        // The shown direction has unit length whatever the stored one has, and the translation in
        // `turned` does not affect it.
        EXPECT_TRUE(
            weftrix::manipDirection(kind, MVector(3, 0, 0), turned).isEquivalent(MVector(0, 1, 0), 1e-12));
        MVector stored;
        // The way back undoes the quarter turn and normalises, so a drag to (0, 2, 0) stores (1,
        // 0, 0).
        ASSERT_TRUE(weftrix::storedDirection(kind, MVector(0, 2, 0), rotationAboutZ(M_PI / 2), stored));
        EXPECT_TRUE(stored.isEquivalent(MVector(1, 0, 0), 1e-12));
    }
    // A zero direction has no unit form and must come back as exact zeros, not as the NaN a
    // division by its length would give.
    EXPECT_EQ(weftrix::manipDirection(DirectionKind::Line, MVector(0, 0, 0), turned), MVector(0, 0, 0));
    // Under a non-uniform scale the plane's arrow stands perpendicular to the scaled plane, and a drag to it
    // stores the normal the node had.
    const MMatrix squashed = scaling(1, 4, 1);
    const MVector normal = MVector(1, 1, 0).normal();
    // The inverse transpose takes (1, 1, 0) to (1, 1/4, 0), which points along (4, 1, 0).
    const MVector shown = weftrix::manipDirection(DirectionKind::Plane, normal, squashed);
    EXPECT_TRUE(shown.isEquivalent(MVector(4, 1, 0).normal(), 1e-12));
    MVector stored;
    ASSERT_TRUE(weftrix::storedDirection(DirectionKind::Plane, shown, squashed, stored));
    EXPECT_TRUE(stored.isEquivalent(normal, 1e-12));
    // A scale of zero along x has no inverse, so the drag cannot be converted and the call returns
    // false.
    EXPECT_FALSE(weftrix::storedDirection(DirectionKind::Line, MVector(1, 0, 0), scaling(0, 1, 1), stored));
}

} // namespace
