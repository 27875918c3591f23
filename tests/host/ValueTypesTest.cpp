/*
 * Checks matrix decomposition and time arithmetic on the value types alone, with no scene or
 * plug-in. The matrix tests build or draw a matrix, take it apart and compare the parts or the
 * rebuilt matrix within small tolerances, using fixed seeds so that a failure can be repeated. The
 * time tests compare ticks and units, and the one that changes the shared UI unit has to restore
 * it.
 */
#include <maya/MMatrix.h>
#include <maya/MPoint.h>
#include <maya/MTime.h>
#include <maya/MTransformationMatrix.h>

#include <gtest/gtest.h>

#include <random>

namespace {

// Fills only the first three columns, since MMatrix starts as the identity and an affine matrix
// keeps 0, 0, 0, 1 in the last. It draws again until the determinant of the linear part is at
// least 0.1, which rules out mirrored and nearly flat matrices.
MMatrix randomAffine(std::mt19937& random) {
    std::uniform_real_distribution<double> entry(-2.0, 2.0);
    MMatrix matrix;
    do {
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 3; ++column) {
                matrix[row][column] = entry(random);
            }
        }
    } while (matrix.det3x3() < 0.1); // a proper, well-conditioned linear part
    return matrix;
}

TEST(TransformationMatrixTest, ScaleRotationAndTranslationComeBackFromTheMatrix) {
    std::mt19937 random(7);
    // Staying below a quarter turn, about 1.571, keeps the middle angle off the point where the
    // other two can no longer be told apart, so the same three angles must come back. The factors
    // are positive for a like reason: a sign could move between scale and rotation.
    std::uniform_real_distribution<double> angle(-1.5, 1.5);
    std::uniform_real_distribution<double> factor(0.2, 3.0);
    for (int trial = 0; trial < 50; ++trial) {
        const double angles[3] = {angle(random), angle(random), angle(random)};
        const double scale[3] = {factor(random), factor(random), factor(random)};
        const MVector translation(angle(random), angle(random), angle(random));
        MTransformationMatrix built;
        built.setScale(scale, MSpace::kObject);
        built.setRotation(angles, MTransformationMatrix::kXYZ);
        built.setTranslation(translation, MSpace::kObject);

        // Made from the matrix alone, so the parts read below are really extracted and not
        // remembered from the setters.
        const MTransformationMatrix taken(built.asMatrix());
        double takenAngles[3];
        double takenScale[3];
        MTransformationMatrix::RotationOrder order;
        taken.getRotation(takenAngles, order);
        taken.getScale(takenScale, MSpace::kObject);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(takenAngles[axis], angles[axis], 1e-10);
            EXPECT_NEAR(takenScale[axis], scale[axis], 1e-10);
        }
        EXPECT_TRUE((taken.getTranslation(MSpace::kObject) - translation).length() < 1e-12);
        EXPECT_TRUE(taken.asMatrix().isEquivalent(built.asMatrix(), 1e-12));
    }
}

TEST(TransformationMatrixTest, AnyAffineMatrixIsRebuiltFromItsParts) {
    std::mt19937 random(11);
    for (int trial = 0; trial < 50; ++trial) {
        const MMatrix matrix = randomAffine(random);
        const MTransformationMatrix parts(matrix);
        EXPECT_TRUE(parts.asMatrix().isEquivalent(matrix, 1e-10)) << "scale, shear and rotation recompose";
        // A rotation on its own has to survive being taken apart and rebuilt too, with a tighter
        // tolerance than the full matrix.
        EXPECT_TRUE(parts.rotation().asMatrix().isEquivalent(
            MTransformationMatrix(parts.rotation().asMatrix()).asMatrix(), 1e-12));
        EXPECT_TRUE((parts.asMatrix() * parts.asMatrixInverse()).isEquivalent(MMatrix(), 1e-10));
    }
}

TEST(TimeTest, ArithmeticIsExactInTicksWhateverTheUnits) {
    const MTime film(1.0, MTime::kFilm);
    const MTime ntsc(1.0, MTime::kNTSCFrame);
    EXPECT_EQ((film + ntsc).ticks(), MTime::kTicksPerSecond / 24 + MTime::kTicksPerSecond / 30);
    // 1/24 s and 1/30 s make 0.075 s, which is 1.8 film frames.
    EXPECT_DOUBLE_EQ((film + ntsc).value(), 1.8) << "a sum is shown in the left operand's unit";
    EXPECT_EQ((ntsc - film).unit(), MTime::kNTSCFrame);

    MTime third(0.0, MTime::kFilm);
    for (int i = 0; i < 3; ++i) {
        // Each step adds a third of 1/3 s, or 1/9 s, to a film time. The sum equals a time made at
        // 3 fps because equality looks at the ticks and not at the unit.
        third += MTime(1.0, MTime::k3FPS) / 3.0;
    }
    EXPECT_EQ(third, MTime(1.0, MTime::k3FPS)) << "a third of a frame at 3 fps adds up exactly";
    EXPECT_EQ(MTime(0.5, MTime::kSeconds) * 2.0, MTime(1.0, MTime::kSeconds));
    EXPECT_LT(MTime(23.0, MTime::kFilm), MTime(1.0, MTime::kSeconds));
    EXPECT_EQ(MTime::fromTicks(MTime::kTicksPerSecond, MTime::kPALFrame).value(), 25.0);
}

TEST(TimeTest, ANumberAloneIsInFilmFramesWhateverTheUiUnit) {
    // PAL makes the two readings differ: 12 film frames are 0.5 s, but 12 PAL frames are 0.48 s.
    ASSERT_TRUE(MTime::setUIUnit(MTime::kPALFrame));
    EXPECT_EQ(MTime(12.0).as(MTime::kSeconds), 0.5);
    EXPECT_EQ(MTime(12.0).unit(), MTime::kFilm);
    EXPECT_EQ(MTime(12.0, MTime::uiUnit()).as(MTime::kSeconds), 0.48);
    EXPECT_EQ(MTime().unit(), MTime::kPALFrame) << "an empty time is in the UI unit";
    EXPECT_EQ(MTime(1.0, MTime::kSeconds).value(), 1.0) << "a time keeps the unit it was made in";
    EXPECT_FALSE(MTime::setUIUnit(MTime::kInvalid));
    // No fixture restores the unit for a plain test, so later tests would otherwise start in PAL
    // frames.
    MTime::setUIUnit(MTime::kFilm);
}

} // namespace
