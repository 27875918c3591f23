/*
 * Runs the solver's bending and stretch terms on small meshes without advancing time and inspects
 * what they assemble. A test calls setUp with its mesh, changes positions, rest angles or material
 * arrays directly in the solver, then calls assemble() and reads force, strain, blocks, rest
 * angles and the inSystem flags. Those changes have to come after setUp and before assemble().
 * Expected values come from the element functions called one by one, from a second assembly, or
 * from shapes simple enough to work out by hand.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AssemblyChecks.h"
#include "ElementChecks.h"
#include "NumericTestSupport.h"
#include "solver/ClothSolver.h"
#include "solver/MaterialInput.h"
#include "solver/forces/Bending.h"
#include "solver/forces/DihedralAngle.h"
#include "solver/forces/StretchShear.h"
#include "tests/solver/TestMeshes.h"

namespace {

// A solver set up on a mesh, with one material everywhere, ready to run the two element terms alone.
class ElementTermsTest : public testing::Test {
protected:
    // Unlike the framework's SetUp this takes a mesh and is not called automatically, so each test
    // calls it first. The material numbers appear again in
    // AssembledSystemIsTheSumOfTheElementShares and must be changed in both places.
    void setUp(const MeshGeometry& mesh) {
        ASSERT_TRUE(solver.setupMesh(mesh));
        solver.setTimeStep(1.0 / 24.0);
        MaterialInput material;
        material.overrideCompression = true;
        material.density = 1.0;
        material.stretch = 100.0;
        material.compression = 10.0;
        material.stretchDamp = 0.5;
        material.shear = 0.3;
        material.rubber = 1.0;
        material.bend = 0.02;
        material.bendDamp = 0.01;
        material.bendYield = 0.1;
        ASSERT_TRUE(solver.setMaterials({material}));
    }

    // Clearing comes first because the elements add their shares to what is there; without it a
    // second assemble() in a test would double the forces.
    void assemble() {
        clearAssembly(solver);
        solver.CalcBend();
        solver.CalcStretch();
    }

    // Points into the current position buffer, so writing through it moves the vertices that the
    // next assembly sees.
    double* positions() { return solver.positionBuffers[solver.currentBuffer].data(); }

    // Shifts each coordinate by at most `spread`. The fixed seed gives the same shape on every
    // run.
    void pushPositions(double spread, unsigned seed) {
        std::mt19937 random(seed);
        for (int v = 0; v < solver.vertexCount; ++v) {
            const Vector3 offset = randomOffset(random, spread);
            for (int axis = 0; axis < 3; ++axis) {
                positions()[3 * v + axis] += offset[axis];
            }
        }
    }

    // Rest angles of the shape as it stands, so that it is at rest in bending too.
    void restAnglesFromPositions() {
        for (int b = 0; b < solver.bendCount; ++b) {
            solver.bendRestAngles[b] = currentAngle(b);
        }
    }

    double currentAngle(int element) {
        // A bend element has six entries: the four corner vertices, then its two triangles, which
        // index restArea.
        const int* corners = &solver.bendElements[6 * element];
        const double* x = positions();
        return dihedralRestAngle(Vector3::at(x, corners[0]), Vector3::at(x, corners[1]),
                                 Vector3::at(x, corners[2]), Vector3::at(x, corners[3]))
            .angle;
    }

    // Reads the solver's present coefficients, so the parameters have to be final before both
    // assemble() and this call for the two sides to agree.
    JacobianWeights stepWeights() const {
        return {solver.stiffnessCoefficient * solver.parameters.consistentDampingFactor,
                solver.dampingCoefficient};
    }

    ClothSolver solver;
};

double largestMagnitude(const std::vector<double>& values) {
    double largest = 0.0;
    for (const double value : values) {
        largest = std::max(largest, std::abs(value));
    }
    return largest;
}

} // namespace

TEST_F(ElementTermsTest, MeshAtRestHasNoForceAndNoStrain) {
    for (const MeshGeometry& mesh : {mergedSheet(6, 5), irregularMesh(7, 6, 3)}) {
        setUp(mesh);
        restAnglesFromPositions();
        assemble();
        EXPECT_LT(largestMagnitude(solver.force), 1e-12);
        // Strain grows with the square of the deviation, so its limit is the square of the force
        // limit, 1e-12.
        EXPECT_LT(largestMagnitude(solver.strain), 1e-24);
        for (int v = 0; v < solver.vertexCount; ++v) {
            // A vertex that belongs to no triangle receives no element and has to stay out of the
            // system.
            EXPECT_EQ(solver.inSystem[v], solver.vertexTriangles[v].empty() ? 0 : 1) << "vertex " << v;
        }
    }
}

TEST_F(ElementTermsTest, AssembledSystemIsTheSumOfTheElementShares) {
    setUp(irregularMesh(5, 4, 8));
    pushPositions(0.15, 21);
    // A factor other than 1 makes the comparison fail if one side leaves it out.
    solver.parameters.consistentDampingFactor = 2.0;
    assemble();

    // Each element's share placed by its vertex numbers, independently of the block entries.
    const int size = 3 * solver.vertexCount;
    std::vector<std::vector<double>> expected(size, std::vector<double>(size, 0.0));
    std::vector<double> expectedForce(size, 0.0);
    // Takes shares with three or four corners alike. Entries are added up because neighbouring
    // elements share vertices: corner 1, axis 2 of a triangle on vertices 4, 5, 9 goes to row 3 *
    // 5 + 2 = 17.
    const auto place = [&](const auto& share, const int* vertices) {
        const std::vector<std::vector<double>> local = denseMatrix(share);
        const int corners = static_cast<int>(local.size()) / 3;
        for (int m = 0; m < corners; ++m) {
            for (int axis = 0; axis < 3; ++axis) {
                expectedForce[3 * vertices[m] + axis] += share.force[m][axis];
            }
            for (int n = 0; n < corners; ++n) {
                for (int i = 0; i < 3; ++i) {
                    for (int j = 0; j < 3; ++j) {
                        expected[3 * vertices[m] + i][3 * vertices[n] + j] += local[3 * m + i][3 * n + j];
                    }
                }
            }
        }
    };
    const double* x = positions();
    for (int t = 0; t < solver.triangleCount; ++t) {
        const int* corners = &solver.triangles[3 * t];
        StretchTriangle triangle;
        for (int m = 0; m < 3; ++m) {
            triangle.corners[m] = Vector3::at(x, corners[m]);
        }
        // Four numbers per triangle, a 2 x 2 matrix, hence the stride of 4.
        triangle.restInverse = &solver.restInverse[4 * t];
        triangle.restArea = solver.restArea[t];
        // Stretch, compression, its override, stretch damping, shear and rubber as given in setUp.
        triangle.material = {100.0, 10.0, true, 0.5, 0.3, 1.0};
        StretchShare share;
        ASSERT_TRUE(stretchShear(triangle, stepWeights(), share));
        place(share.share, corners);
    }
    for (int b = 0; b < solver.bendCount; ++b) {
        const int* corners = &solver.bendElements[6 * b];
        const double area1 = solver.restArea[corners[4]];
        const double area2 = solver.restArea[corners[5]];
        DihedralDerivatives derivatives;
        dihedralAngleDerivatives(area1, area2, solver.meanEdgeLength, Vector3::at(x, corners[0]),
                                 Vector3::at(x, corners[1]), Vector3::at(x, corners[2]),
                                 Vector3::at(x, corners[3]), derivatives);
        // A local copy, so that this call cannot alter the solver's own rest angles.
        double restAngle = solver.bendRestAngles[b];
        ElementShare<4> share;
        // Bend, bend damping and yield as in setUp.
        bendElementShare(derivatives, area1, area2, {0.02, 0.01, 0.1, 0.0, 0.0}, stepWeights(), restAngle,
                         share);
        place(share, corners);
    }

    const std::vector<std::vector<double>> assembled = denseSystem(solver);
    double largest = 0.0;
    for (int i = 0; i < size; ++i) {
        EXPECT_NEAR(solver.force[i], expectedForce[i], 1e-12 * largestMagnitude(expectedForce))
            << "force " << i;
        for (int j = 0; j < size; ++j) {
            EXPECT_NEAR(assembled[i][j], expected[i][j], 1e-14) << "entry " << i << ", " << j;
            EXPECT_EQ(assembled[i][j], assembled[j][i]) << "entry " << i << ", " << j;
            largest = std::max(largest, std::abs(assembled[i][j]));
        }
    }
    // Internal forces: no net force, no net torque; a symmetric, positive semidefinite matrix.
    Vector3 net;
    // Taken about the origin; with no net force, any other point would give the same torque.
    Vector3 torque;
    for (int v = 0; v < solver.vertexCount; ++v) {
        const Vector3 f = Vector3::at(solver.force.data(), v);
        net += f;
        torque += cross(Vector3::at(x, v), f);
    }
    const double scale = largestMagnitude(solver.force);
    expectNear(net, {}, 1e-12 * scale, "net force");
    expectNear(torque, {}, 1e-11 * scale, "net torque");
    for (const double eigenvalue : symmetricEigenvalues(assembled)) {
        EXPECT_GE(eigenvalue, -1e-12 * largest);
    }
}

TEST_F(ElementTermsTest, ResultsAreTheSameOnAnyThreadCount) {
    setUp(mergedSheet(40, 40));
    pushPositions(0.01, 5);
    // Full plasticity with no yield lets each assembly move the rest angles up to the current
    // angles, which brings their update under the thread comparison too.
    solver.materials.bendPlasticity.assign(solver.bendCount, 1.0);
    solver.materials.bendYield.assign(solver.bendCount, 0.0);
    const std::vector<double> restAngles = solver.bendRestAngles;
    const auto results = atEachThreadCount([&] {
        // The previous run has changed the rest angles. Without this reset each run would start
        // from another state and the results would differ for that reason alone.
        solver.bendRestAngles = restAngles;
        assemble();
        std::vector<double> state = solver.force;
        state.insert(state.end(), solver.strain.begin(), solver.strain.end());
        state.insert(state.end(), solver.bendRestAngles.begin(), solver.bendRestAngles.end());
        for (int v = 0; v < solver.vertexCount; ++v) {
            state.insert(state.end(), solver.diagonalBlocks[v].m, solver.diagonalBlocks[v].m + 9);
        }
        for (int entry = 0; entry < solver.blockEntryCount; ++entry) {
            state.insert(state.end(), solver.blockEntries[entry].block.m,
                         solver.blockEntries[entry].block.m + 9);
        }
        return state;
    });
    // Adding doubles in another order can change their last bits, so equality here requires an
    // order of summation that does not depend on the number of threads.
    EXPECT_TRUE(sameBits(results[0], results[1]));
    EXPECT_TRUE(sameBits(results[0], results[2]));
}

TEST_F(ElementTermsTest, SkippedAndCollapsedTriangles) {
    // Four separate triangles: collapsed, without rest area, fully held, held at two corners.
    std::vector<double> x;
    // Triangle t owns vertices 3t to 3t + 2, so the flags and forces of one case cannot mix with
    // those of another.
    std::vector<int> triangles;
    for (int t = 0; t < 4; ++t) {
        x.insert(x.end(), {3.0 * t, 0, 0, 3.0 * t + 1, 0, 0, 3.0 * t, 1, 0});
        triangles.insert(triangles.end(), {3 * t, 3 * t + 1, 3 * t + 2});
    }
    setUp(meshFromTriangles(x, triangles));
    // All three corners move onto vertex 0 after setUp, so the triangle keeps its rest area and
    // only its present shape is collapsed.
    for (int v = 0; v < 3; ++v) {
        std::copy_n(positions(), 3, positions() + 3 * v);
    }
    // The reverse case: a proper present shape, but no rest area.
    solver.restArea[1] = 0.0;
    // 6, 7 and 8 are all of triangle 2; 9 and 10 leave corner 11 of triangle 3 free.
    for (const int v : {6, 7, 8, 9, 10}) {
        solver.constraintFlag[v] = 1;
    }
    // The triangles stand in their rest shape and would show no strain by themselves. Rubber 0.9
    // puts them 0.1 off in each direction, which gives the 4 x 0.1 x 0.1 = 0.04 expected below.
    solver.materials.rubber.assign(solver.triangleCount, 0.9);

    testing::internal::CaptureStderr();
    assemble();
    // Only the collapsed triangle is reported; the one without rest area and the held one are
    // passed over silently.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "zero area triangle 0\n");
    for (int v = 0; v < 9; ++v) {
        EXPECT_EQ(solver.inSystem[v], 0) << "vertex " << v;
        EXPECT_EQ(solver.strain[v], 0.0) << "vertex " << v;
        expectNear(Vector3::at(solver.force.data(), v), {}, 0.0, "force on vertex " + std::to_string(v));
    }
    // One free corner is enough to keep the triangle, and its two held corners are then marked and
    // given strain as well.
    for (int v = 9; v < 12; ++v) {
        EXPECT_EQ(solver.inSystem[v], 1) << "vertex " << v;
        EXPECT_NEAR(solver.strain[v], 4.0 * 0.1 * 0.1, 1e-12) << "vertex " << v;
    }
}

TEST_F(ElementTermsTest, BendElementWithoutRestAreaIsSkipped) {
    setUp(twoTriangles());
    solver.restArea[1] = 0.0;
    clearAssembly(solver);
    // The return value tells whether the element was added. A skipped one must not mark its
    // corners either.
    EXPECT_EQ(solver.CalcBendElement(0), 0);
    EXPECT_EQ(solver.inSystem, std::vector<std::uint8_t>(4, 0));
    // No clearing is needed before the second call, since the skipped element left all flags at 0.
    solver.restArea[1] = 0.5;
    EXPECT_EQ(solver.CalcBendElement(0), 1);
    EXPECT_EQ(solver.inSystem, std::vector<std::uint8_t>(4, 1));
}

TEST_F(ElementTermsTest, WrinkleMapShiftsEveryTargetAngleWithoutTouchingTheRestAngles) {
    setUp(mergedSheet(6, 6));
    pushPositions(0.02, 4);
    // A map value of 0.55 is the offset (0.55 - 0.5) x 2 pi.
    ASSERT_TRUE(solver.setWrinkleMap(std::vector<double>(solver.vertexCount, 0.55)));
    // Copied before assemble() to show that the map shifts the target angle during assembly and is
    // not written into the rest angles.
    const std::vector<double> restAngles = solver.bendRestAngles;
    assemble();
    EXPECT_EQ(solver.bendRestAngles, restAngles);
    const std::vector<double> wrinkled = solver.force;

    // Zeros written straight into solver.wrinkleMap mean no shift, whereas a 0 passed to
    // setWrinkleMap would, by the rule above, be an offset of -pi.
    std::fill(solver.wrinkleMap.begin(), solver.wrinkleMap.end(), 0.0);
    for (double& restAngle : solver.bendRestAngles) {
        // The same shift put into the rest angles: 0.05 x 2 pi = 0.1 pi, about 0.314.
        restAngle += 0.1 * std::numbers::pi;
    }
    assemble();
    const double scale = largestMagnitude(wrinkled);
    // Rules out a match between two assemblies that both give no force.
    EXPECT_GT(scale, 1e-3);
    for (int i = 0; i < solver.dofCount; ++i) {
        EXPECT_NEAR(solver.force[i], wrinkled[i], 1e-12 * scale) << i;
    }
}

TEST_F(ElementTermsTest, LargeFoldLeavesEveryFoldedHingeAtItsYield) {
    // Fold the far half of a flat sheet up about the line z = 0.5 by 2 radians.
    setUp(mergedSheet(9, 9));
    const double yield = 0.1;
    // With full plasticity the rest angle follows the fold until the difference is down to the
    // yield: a fold of 2 leaves a rest angle of 1.9.
    solver.materials.bendPlasticity.assign(solver.bendCount, 1.0);
    solver.materials.bendYield.assign(solver.bendCount, yield);
    for (int v = 0; v < solver.vertexCount; ++v) {
        double* p = positions() + 3 * v;
        // Each point keeps its distance from the fold line: z = 0.75 is 0.25 beyond it and goes to
        // y = 0.227, z = 0.396. Points on the line and before it stay put.
        const double along = p[2] - 0.5;
        if (along > 0.0) {
            p[1] = along * std::sin(2.0);
            p[2] = 0.5 + along * std::cos(2.0);
        }
    }
    assemble();
    int folded = 0;
    for (int b = 0; b < solver.bendCount; ++b) {
        const double angle = currentAngle(b);
        // The sign of an angle depends on how the element orders its corners, so sizes are
        // compared.
        if (std::abs(angle) > yield) {
            ++folded;
            EXPECT_NEAR(std::abs(angle - solver.bendRestAngles[b]), yield, 1e-14) << "element " << b;
        } else {
            // Hinges away from the line stay flat, within the yield, and must keep their rest
            // angle to the last bit.
            EXPECT_EQ(solver.bendRestAngles[b], 0.0) << "element " << b;
        }
    }
    // Nine vertices along the line make eight edges. The count also shows that the branch for
    // folded hinges was really taken.
    EXPECT_EQ(folded, 8) << "the hinges along the fold line";
}
