/*
 * Checks the forces and matrix blocks that vertex springs and attachment springs add to the
 * solver, first alone and then within whole steps. The fixture sets up a sheet, writes spring
 * records straight into the solver's current arrays and runs the two spring terms on a cleared
 * system. Results are compared with shares placed into a dense matrix by the test itself, or with
 * closed formulas. The step tests use the public setters instead and look at the motion: momentum
 * must be conserved, and an attached vertex must follow its carried triangle.
 */
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AssemblyChecks.h"
#include "ElementChecks.h"
#include "solver/ClothSolver.h"
#include "solver/forces/Matrix3Helpers.h"
#include "solver/forces/Springs.h"
#include "tests/solver/SteppedCloth.h"
#include "tests/solver/TestMeshes.h"

namespace {

SpringInput spring(int vertex1, int vertex2, double stiffness, double restLength) {
    SpringInput record;
    record.active = true;
    record.vertex1 = vertex1;
    record.vertex2 = vertex2;
    record.stretchStiffness = stiffness;
    // Half the stretch stiffness, so taking the wrong one of the two changes the result.
    record.compressionStiffness = 0.5 * stiffness;
    record.damping = 0.3;
    record.restLength = restLength;
    return record;
}

AttachSpringInput attachSpring(int vertex, std::array<int, 3> triangle, double stiffness, double restLength) {
    AttachSpringInput record;
    record.active = true;
    record.vertex = vertex;
    std::copy(triangle.begin(), triangle.end(), record.triangle);
    // These weights leave 1 - 0.3 - 0.45 = 0.25 for the first corner. All three differ, so
    // mixed-up corners show in the result.
    record.baryB = 0.3;
    record.baryC = 0.45;
    record.stiffness = stiffness;
    record.damping = 0.2;
    record.restLength = restLength;
    return record;
}

// The two pair terms run alone on a set-up 4 x 4 sheet (vertex i + 4 j at (i/3, 0, j/3)).
class SpringTermsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(solver.setupMesh(mergedSheet(4, 4)));
        solver.setTimeStep(1.0 / 24.0);
        // With a factor other than 1, a term that left it out would give different blocks.
        solver.parameters.consistentDampingFactor = 2.0;
    }

    void assemble() {
        // Both resets come before the terms. Entries appended by an earlier assembly would
        // otherwise still count in appendedEntries, and its forces would add to the new ones.
        solver.resetDynamicBlockEntries();
        clearAssembly(solver);
        solver.CalcSpring();
        solver.CalcAttachSpring();
    }

    double* positions() { return solver.positionBuffers[solver.currentBuffer].data(); }

    // Static entries come first in the array, so whatever lies beyond their count was appended
    // during assembly.
    int appendedEntries() const { return solver.blockEntryCount - solver.staticBlockEntryCount; }

    // A pair has a static entry when set-up listed the two vertices as neighbours. That includes
    // the opposite corners of a bend element as well as the ends of an edge.
    bool hasStaticEntry(int a, int b) const {
        const std::vector<int>& neighbours = solver.neighbourLists[a].neighbours;
        return std::find(neighbours.begin(), neighbours.end(), b) != neighbours.end();
    }

    JacobianWeights springWeights() const {
        // The first weight scales stiffness and the second scales damping.
        // AnchoredSpringPullsItsVertexTowardTheAnchor spells out the same combination by hand.
        return {solver.stiffnessCoefficient * solver.parameters.consistentDampingFactor, solver.timeStep};
    }

    ClothSolver solver;
};

} // namespace

TEST_F(SpringTermsTest, PairTermsAddTheirSharesThroughAddBlockAndKeepTheMatrixSymmetric) {
    // The fixed seed gives the same offsets on each run. They move the sheet out of its plane, so
    // the spring directions have no zero components to hide an error.
    std::mt19937 random(11);
    for (int v = 0; v < solver.vertexCount; ++v) {
        const Vector3 offset = randomOffset(random, 0.1);
        for (int axis = 0; axis < 3; ++axis) {
            positions()[3 * v + axis] += offset[axis];
        }
    }
    // A negative vertex number marks an end that is fixed in space; the record's anchor then gives
    // its position.
    SpringInput anchored = spring(5, -1, 4.0, 0.2);
    anchored.anchor[0] = 1.0;
    anchored.anchor[1] = 0.5;
    const std::vector<SpringInput> springs = {
        spring(0, 1, 10.0, 0.2),  // mesh neighbours, stretched: their static entry
        spring(0, 10, 8.0, 0.0),  // not neighbours, zero length: a new entry
        spring(10, 0, 6.0, 2.0),  // the same pair the other way round, compressed
        anchored,                 // one vertex end
        spring(-1, 6, 3.0, 0.1),  // anchored at its first end
        spring(13, 13, 5.0, 0.0), // both ends one vertex: its blocks cancel on the diagonal
    };
    const std::vector<AttachSpringInput> attachSprings = {
        attachSpring(15, {0, 1, 4}, 7.0, 0.1),
        attachSpring(5, {5, 6, 9}, 9.0, 0.0), // the vertex is a corner of its own triangle
    };
    solver.springs.current = springs;
    solver.attachSprings.current = attachSprings;
    assemble();

    // Each record's share placed by its vertex numbers, and the entries addBlock must append: one per
    // pair of distinct vertices without a static entry.
    const int size = 3 * solver.vertexCount;
    // The dense matrix is filled by vertex number alone and knows nothing of block entries, so it
    // can expose a share stored in the wrong entry or with the wrong orientation.
    std::vector<std::vector<double>> expected(size, std::vector<double>(size, 0.0));
    std::vector<double> expectedForce(size, 0.0);
    int expectedEntries = 0;
    const auto place = [&](const auto& share, const int* vertices) {
        const std::vector<std::vector<double>> local = denseMatrix(share);
        const int corners = static_cast<int>(local.size()) / 3;
        for (int m = 0; m < corners; ++m) {
            // An anchor is no unknown of the system, so its rows and columns are dropped and its
            // force goes nowhere.
            if (vertices[m] < 0) {
                continue;
            }
            for (int axis = 0; axis < 3; ++axis) {
                expectedForce[3 * vertices[m] + axis] += share.force[m][axis];
            }
            for (int n = 0; n < corners; ++n) {
                if (vertices[n] < 0) {
                    continue;
                }
                // The test m < n counts a pair once per record, but a later record counts it
                // again. Springs 0-10 and 10-0 therefore expect two entries, and the attachment of
                // vertex 15 to 0, 1 and 4 three more, 5 in all.
                if (m < n && vertices[m] != vertices[n] && !hasStaticEntry(vertices[m], vertices[n])) {
                    ++expectedEntries;
                }
                for (int i = 0; i < 3; ++i) {
                    for (int j = 0; j < 3; ++j) {
                        // Adding is needed because two corners can be the same vertex, as for
                        // vertex 5, which is attached to its own triangle.
                        expected[3 * vertices[m] + i][3 * vertices[n] + j] += local[3 * m + i][3 * n + j];
                    }
                }
            }
        }
    };
    const double* x = positions();
    for (const SpringInput& record : springs) {
        const auto end = [&](int v) {
            return v < 0 ? Vector3{record.anchor[0], record.anchor[1], record.anchor[2]} : Vector3::at(x, v);
        };
        ElementShare<2> share;
        const SpringMaterial material{record.stretchStiffness, record.compressionStiffness, record.damping,
                                      record.restLength};
        // The other effects leave out part of the share, so placing it whole is right just for
        // kFull.
        ASSERT_EQ(springShare(end(record.vertex1), end(record.vertex2), material, springWeights(), share),
                  SpringEffect::kFull);
        const int vertices[2] = {record.vertex1, record.vertex2};
        place(share, vertices);
    }
    for (const AttachSpringInput& record : attachSprings) {
        // The attached vertex comes first and the triangle's corners follow. The positions and the
        // placement must both use this order.
        const int vertices[4] = {record.vertex, record.triangle[0], record.triangle[1], record.triangle[2]};
        const Vector3 corners[4] = {Vector3::at(x, vertices[0]), Vector3::at(x, vertices[1]),
                                    Vector3::at(x, vertices[2]), Vector3::at(x, vertices[3])};
        place(attachSpringShare(corners, record.baryB, record.baryC,
                                {record.stiffness, record.damping, record.restLength}, springWeights()),
              vertices);
    }

    EXPECT_EQ(appendedEntries(), expectedEntries);
    // Without this, a choice of springs that needs no new entries would let the comparison above
    // pass without testing anything.
    EXPECT_GT(expectedEntries, 0);
    const std::vector<std::vector<double>> assembled = denseSystem(solver);
    double largest = 0.0;
    for (int i = 0; i < size; ++i) {
        EXPECT_NEAR(solver.force[i], expectedForce[i], 1e-13) << "force " << i;
        for (int j = 0; j < size; ++j) {
            EXPECT_NEAR(assembled[i][j], expected[i][j], 1e-14) << "entry " << i << ", " << j;
            // Values may differ from the expected ones by rounding, but the two halves of the
            // matrix must agree exactly.
            EXPECT_EQ(assembled[i][j], assembled[j][i]) << "entry " << i << ", " << j;
            largest = std::max(largest, std::abs(assembled[i][j]));
        }
    }
    // The matrix must have no truly negative eigenvalue. Rounding can push a zero one slightly
    // below, so the bound scales with the largest element.
    for (const double eigenvalue : symmetricEigenvalues(assembled)) {
        EXPECT_GE(eigenvalue, -1e-12 * largest);
    }
}

TEST_F(SpringTermsTest, SkippedHeldAndDegenerateSprings) {
    // Vertices 0 at (0, 0, 0) and 10 at (2/3, 0, 2/3) are not mesh neighbours.
    SpringInput inactive = spring(0, 10, 5.0, 0.5);
    inactive.active = false;
    // This case needs the record's default anchor to lie at the origin, on vertex 0. The spring
    // then has length zero but a rest length of 0.5, and so no direction to push in.
    SpringInput anchoredAtVertex = spring(0, -1, 5.0, 0.5);
    // The vertices are about 0.94 apart, less than the rest length of 2, so the compression
    // stiffness applies and it is set to zero.
    SpringInput compressedWithout = spring(0, 10, 5.0, 2.0);
    compressedWithout.compressionStiffness = 0.0;
    struct Case {
        const char* name;
        SpringInput record;
        std::vector<int> held;
        bool marked; // both vertex ends in-system
        bool pulled; // a force on vertex 0
        int entries; // appended block entries
    };
    // Three outcomes are told apart. A skipped spring marks nothing. A negative rest length marks
    // both vertices but adds neither force nor entry. A zero-length spring without stiffness also
    // appends its entry. The vertex count is 16, so index 16 is the first one out of range.
    const Case cases[] = {
        {"inactive", inactive, {}, false, false, 0},
        {"both ends anchors", spring(-1, -2, 5.0, 0.5), {}, false, false, 0},
        {"an end at the vertex count", spring(0, 16, 5.0, 0.5), {}, false, false, 0},
        {"both ends held", spring(0, 10, 5.0, 0.5), {0, 10}, false, false, 0},
        {"anchored at a held vertex", spring(-1, 0, 5.0, 0.5), {0}, false, false, 0},
        {"one end held", spring(0, 10, 5.0, 0.5), {10}, true, true, 1},
        {"negative rest length", spring(0, 10, 5.0, -1.0), {}, true, false, 0},
        {"anchor on its vertex", anchoredAtVertex, {}, false, false, 0},
        {"compressed without compression stiffness", compressedWithout, {}, false, false, 0},
        {"zero length without stiffness", spring(0, 10, 0.0, 0.0), {}, true, false, 1},
    };
    for (const Case& c : cases) {
        // The flags outlast an assembly, so those held by the previous case must be released
        // first.
        std::fill(solver.constraintFlag.begin(), solver.constraintFlag.end(), std::int8_t{0});
        for (const int v : c.held) {
            solver.constraintFlag[v] = 1;
        }
        solver.springs.current = {c.record};
        assemble();
        EXPECT_EQ(solver.inSystem[0] == 1, c.marked) << c.name;
        // Vertex 10 can be marked just in the cases whose second end it is.
        EXPECT_EQ(solver.inSystem[10] == 1, c.marked && c.record.vertex2 == 10) << c.name;
        EXPECT_EQ(length(Vector3::at(solver.force.data(), 0)) > 0.0, c.pulled) << c.name;
        EXPECT_EQ(appendedEntries(), c.entries) << c.name;
    }
}

TEST_F(SpringTermsTest, AnchoredSpringPullsItsVertexTowardTheAnchor) {
    // Vertex 0 at the origin, the anchor at (1, 0, 0) with rest length 0.25: the force on vertex 0 is
    // +k (L - R) n with n pointing from the vertex to the anchor.
    SpringInput record = spring(0, -1, 8.0, 0.25);
    record.anchor[0] = 1.0;
    solver.springs.current = {record};
    assemble();
    // The length is 1 and the rest length 0.25, so the pull is 8 * 0.75 = 6.
    expectNear(Vector3::at(solver.force.data(), 0), {8.0 * 0.75, 0.0, 0.0}, 1e-15, "pull");
    // Stretched: the whole stiffness along the spring, 1 - R/L of it across.
    const double stiffnessPart = solver.stiffnessCoefficient * 2.0 * 8.0;
    const double dampingPart = solver.timeStep * 0.3;
    const double coefficient = stiffnessPart + dampingPart;
    // Across the spring 1 - 0.25 / 1 = 0.75 of the coefficient remains; the next line restores the
    // full value along x.
    Matrix3 expected = scaledIdentity(coefficient * 0.75);
    expected(0, 0) = coefficient;
    expectNear(solver.diagonalBlocks[0], expected, 1e-15, "block");

    // At its rest length it pulls nothing and resists only along itself.
    record.restLength = 1.0;
    // The solver's list holds a copy of the record, so a changed rest length has to be assigned
    // again.
    solver.springs.current = {record};
    assemble();
    expectNear(Vector3::at(solver.force.data(), 0), {}, 0.0, "pull at rest length");
    Matrix3 along;
    along(0, 0) = coefficient;
    expectNear(solver.diagonalBlocks[0], along, 1e-15, "block at rest length");
}

TEST_F(SpringTermsTest, AttachSpringsSkipOnlyWithoutStiffness) {
    AttachSpringInput record = attachSpring(0, {5, 6, 9}, 0.0, 0.0);
    solver.attachSprings.current = {record};
    assemble();
    // The record still has a damping of 0.2, yet not even its vertices may be marked.
    EXPECT_EQ(std::count(solver.inSystem.begin(), solver.inSystem.end(), 1), 0) << "damping alone";

    // A held vertex takes the spring like any other; with no rest length the blocks are c_J I.
    solver.constraintFlag[0] = 1;
    record.stiffness = 4.0;
    solver.attachSprings.current = {record};
    assemble();
    for (const int v : {0, 5, 6, 9}) {
        EXPECT_EQ(solver.inSystem[v], 1) << "vertex " << v;
    }
    // Being held does not remove the force on vertex 0 at this stage.
    EXPECT_GT(length(Vector3::at(solver.force.data(), 0)), 0.0);
    // With a rest length of zero the factor across the spring is 1 as well, so the block is the
    // same in all directions.
    const double coefficient = solver.stiffnessCoefficient * 2.0 * 4.0 + solver.timeStep * 0.2;
    expectNear(solver.diagonalBlocks[0], scaledIdentity(coefficient), 1e-15, "held vertex block");
}

TEST(SpringStepTest, SpringBetweenTwoFreeVerticesConservesMomentum) {
    // Two separate triangles of different sizes, at rest and without gravity, tied by a stretched spring
    // between a corner of each.
    const MeshGeometry mesh =
        meshFromTriangles({0, 0, 0, 1, 0, 0, 0, 1, 0, 3, 0.5, 0, 3.5, 0.5, 0, 3, 1.5, 0}, {0, 1, 2, 3, 4, 5});
    SteppedCloth cloth(mesh, 0.0);
    // The ends lie at (1, 0, 0) and (3, 1.5, 0), a distance of 2.5 against a rest length of 0.5,
    // so the spring starts well stretched.
    SpringInput tie = spring(1, 5, 40.0, 0.5);
    tie.damping = 0.0;
    cloth.solver.setSprings({tie});
    const std::vector<double> mass = cloth.solver.materials.mass;
    // The triangles have areas 0.5 and 0.25. With unequal masses, velocities that are merely equal
    // and opposite would not pass as conserved momentum.
    ASSERT_NE(mass[0], mass[3]);

    const auto separation = [&] {
        const double* x = cloth.solver.getPositions(1);
        return length(Vector3::at(x, 5) - Vector3::at(x, 1));
    };
    const double initialSeparation = separation();
    for (int k = 0; k < 12; ++k) {
        ASSERT_EQ(cloth.step(), 1);
        const double* v = cloth.solver.getVelocities(1);
        Vector3 momentum;
        double largest = 0.0;
        for (int vertex = 0; vertex < cloth.solver.vertexCount; ++vertex) {
            const Vector3 p = mass[vertex] * Vector3::at(v, vertex);
            momentum += p;
            largest = std::max(largest, length(p));
        }
        // A cloth that did not move would have zero momentum too, so some vertex must be moving
        // for the next check to mean anything.
        EXPECT_GT(largest, 0.0);
        // The tolerance scales with the largest momentum of a single vertex, since the sum cancels
        // terms of that size.
        expectNear(momentum, {}, 1e-10 * largest, "momentum after step " + std::to_string(k));
    }
    EXPECT_LT(separation(), initialSeparation);
}

TEST(SpringStepTest, AttachSpringPullsTowardItsMovingAnchor) {
    // Triangle 0-1-2 is held and carried along x; vertex 3 of a free triangle is attached to its centre.
    const std::vector<double> start = {0,   0,   0,   1,   0,   0,   0,   1,   0,
                                       0.3, 0.3, 0.6, 1.3, 0.3, 0.6, 0.3, 1.3, 0.6};
    SteppedCloth cloth(meshFromTriangles(start, {0, 1, 2, 3, 4, 5}), 0.0);
    AttachSpringInput attach = attachSpring(3, {0, 1, 2}, 2.0, 0.0);
    // Equal weights put the attachment point at the centre of the triangle, which is what
    // distanceToTarget measures against.
    attach.baryB = attach.baryC = 1.0 / 3.0;
    attach.damping = 0.5;
    cloth.solver.setAttachSprings({attach});

    const auto distanceToTarget = [&] {
        const double* x = cloth.solver.getPositions(1);
        const Vector3 target = (1.0 / 3.0) * (Vector3::at(x, 0) + Vector3::at(x, 1) + Vector3::at(x, 2));
        return length(Vector3::at(x, 3) - target);
    };
    const double initialDistance = distanceToTarget();
    // Index 9 is the x coordinate of vertex 3, three numbers per vertex.
    double previousX = start[9];
    for (int k = 1; k <= 60; ++k) {
        // The anchor moves 0.05 along x per step for 30 steps, then stays.
        const double shift = 0.05 * std::min(k, 30);
        ConstraintInput carried;
        carried.active = true;
        carried.vertexIndices = {0, 1, 2};
        // The targets follow the order of vertexIndices, three coordinates each: the starting
        // triangle moved by the shift.
        carried.targets = {shift, 0, 0, 1 + shift, 0, 0, shift, 1, 0};
        cloth.solver.setConstraints({carried});
        ASSERT_EQ(cloth.step(), 1);
        const double x = cloth.solver.getPositions(1)[9];
        // The check ends with the anchor's motion, because afterwards the vertex may swing back
        // while it settles.
        if (k <= 30) {
            EXPECT_GT(x, previousX) << "step " << k << ": the attached vertex follows the anchor";
        }
        previousX = x;
    }
    // The anchor travels 30 * 0.05 = 1.5 in all, and the vertex must have covered more than 1 of
    // that.
    EXPECT_GT(previousX, start[9] + 1.0);
    // The vertex starts about 0.6 from the centre, so after the 30 steps at rest it must be within
    // about 0.12.
    EXPECT_LT(distanceToTarget(), 0.2 * initialDistance);
}
