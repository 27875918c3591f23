/*
 * Checks which of the solver's rest areas, inverse rest metrics and bend rest angles change when
 * it is given a rest mesh. The fixture sets up one sheet and copies the three arrays; each test
 * then builds a record from altered positions, passes it to setRestShapes and calls EvalA before
 * it looks at the arrays again. Stretch and bending are switched on in separate tests, which also
 * check that an array of the other kind stays exactly as it was.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "solver/ClothSolver.h"
#include "solver/MaterialInput.h"
#include "solver/forces/DihedralAngle.h"
#include "tests/solver/TestMeshes.h"

namespace {

class RestShapeUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(solver.setupMesh(sheet));
        MaterialInput material;
        material.density = 1.0;
        ASSERT_TRUE(solver.setMaterials({material}));
        restArea = solver.restArea;
        restInverse = solver.restInverse;
        bendRestAngles = solver.bendRestAngles;
    }

    RestShapeInput record(std::vector<double> positions, bool stretch, bool bending) const {
        RestShapeInput shape;
        shape.preserveStretch = stretch;
        shape.preserveBending = bending;
        shape.triangleCount = solver.triangleCount;
        shape.bendCount = solver.bendCount;
        shape.restPositions = std::move(positions);
        return shape;
    }

    const MeshGeometry sheet = mergedSheet(5, 4);
    ClothSolver solver;
    std::vector<double> restArea, restInverse, bendRestAngles;
};

} // namespace

TEST_F(RestShapeUpdateTest, RecordWithoutSwitchesChangesNothing) {
    // Doubled positions would quadruple the areas if they were used, so exact equality shows that
    // they were not.
    std::vector<double> doubled = sheet.positions;
    for (double& value : doubled) {
        value *= 2.0;
    }
    solver.setRestShapes({record(doubled, false, false)});
    solver.EvalA();
    EXPECT_EQ(solver.restArea, restArea);
    EXPECT_EQ(solver.restInverse, restInverse);
    EXPECT_EQ(solver.bendRestAngles, bendRestAngles);
}

TEST_F(RestShapeUpdateTest, StretchFollowsTheRestMeshWhereverItLies) {
    // The sheet doubled in size, turned a quarter about y and moved: the metric sees only its shape.
    std::vector<double> moved(sheet.positions.size());
    for (std::size_t v = 0; v < moved.size() / 3; ++v) {
        const double x = 2.0 * sheet.positions[3 * v], z = 2.0 * sheet.positions[3 * v + 2];
        // A sheet vertex at (1, 0, 0.5) goes to (11, -3, -2).
        moved[3 * v] = z + 10.0;
        moved[3 * v + 1] = -3.0;
        moved[3 * v + 2] = -x;
    }
    solver.setRestShapes({record(moved, true, false)});
    solver.EvalA();
    for (int t = 0; t < solver.triangleCount; ++t) {
        EXPECT_NEAR(solver.restArea[t], 4.0 * restArea[t], 1e-12);
        // The inverse of a metric twice as large, in a frame along the triangle's first edge.
        const double* inverse = &solver.restInverse[4 * t];
        const double det = inverse[0] * inverse[3] - inverse[1] * inverse[2];
        // The determinant of the inverse is one over twice the area, so an area of 0.5 gives 1;
        // fabs leaves the sign of the frame open.
        EXPECT_NEAR(std::fabs(det), 1.0 / (2.0 * solver.restArea[t]), 1e-9);
    }
    EXPECT_EQ(solver.bendRestAngles, bendRestAngles);
}

TEST_F(RestShapeUpdateTest, BendingFollowsTheFoldsOfTheRestMesh) {
    // Lift the far row: the hinges along the row before it fold.
    std::vector<double> folded = sheet.positions;
    for (int i = 0; i < 5; ++i) {
        // Rows hold five vertices: for i = 2 this is vertex 17, whose y is entry 52.
        folded[3 * (15 + i) + 1] = 0.2;
    }
    solver.setRestShapes({record(folded, false, true)});
    solver.EvalA();
    int foldedElements = 0;
    for (int b = 0; b < solver.bendCount; ++b) {
        const int* element = &solver.bendElements[6 * b];
        const auto at = [&](int corner) { return Vector3::at(folded.data(), element[corner]); };
        EXPECT_EQ(solver.bendRestAngles[b], dihedralRestAngle(at(0), at(1), at(2), at(3)).angle);
        // Counts the nonzero angles, since the comparison above would also pass if both sides were
        // zero throughout.
        foldedElements += solver.bendRestAngles[b] != 0.0;
    }
    EXPECT_GT(foldedElements, 0);
    EXPECT_EQ(solver.restArea, restArea);
}
