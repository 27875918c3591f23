// Untangling: the repulsion pulls regions that have passed through each other back through, and cloth
// that passes through itself comes apart, by exact test, only with self recovery on.
#include <cmath>

#include <gtest/gtest.h>
#include <omp.h>

#include "solver/forces/SelfRepulsion.h"
#include "tests/solver/collision/TangledScenes.h"

namespace {

#ifdef WEFTRIX_SANITIZE
constexpr int kSide = 17;
#else
constexpr int kSide = 21;
#endif

// The self-contact term of a single vertex-triangle pair, with the pair states of the dome's analysis.
struct DomeContact {
    DomeContact() {
        prepareTangledCloth(solver, DomeScene{kSide, 1.0, 3.0}.mesh());
        analyze(solver);
    }

    std::vector<double> contactForce(int t, int v, const double (&w)[3]) {
        for (int k = 0; k < solver.triangleCount; ++k) {
            solver.detector.triangleRecords[k].pairs.reset();
        }
        for (int e = 0; e < solver.edgeCount; ++e) {
            solver.detector.edgeRecords[e].pairs.reset();
        }
        solver.detector.triangleRecords[t].pairs.append(v, w, rest());
        std::fill(solver.force.begin(), solver.force.end(), 0.0);
        solver.resetDynamicBlockEntries();
        solver.CalcSelfContact();
        return solver.force;
    }
    double rest() const { return solver.detector.thickness; }

    ClothSolver solver;
};

TEST(Untangling, TheRepulsionPullsPairsAcrossAPathBackAndLeavesPairsAlongItAlone) {
    DomeContact dome;
    ClothSolver& solver = dome.solver;
    const int centre = (kSide / 2) * kSide + kSide / 2;
    const int flatCount = kSide * kSide;
    const SelfCollisionDetector& detector = solver.detector;
    const auto inRegion = [&](int v) {
        return detector.vertexRecords[v].labelsA.count() + detector.vertexRecords[v].labelsB.count() > 0;
    };
    int capTriangle = -1;
    for (int t = 0; t < solver.triangleCount && capTriangle < 0; ++t) {
        const int* corner = &solver.triangles[3 * t];
        capTriangle =
            corner[0] >= flatCount && inRegion(corner[0]) && inRegion(corner[1]) && inRegion(corner[2]) ? t
                                                                                                        : -1;
    }
    // A vertex of the flat sheet just outside its region, on an edge into it.
    int besideRegion = -1;
    for (int e = 0; e < solver.edgeCount && besideRegion < 0; ++e) {
        const int* ends = &solver.edges[2 * e];
        if (ends[0] < flatCount && inRegion(ends[0]) != inRegion(ends[1])) {
            besideRegion = inRegion(ends[0]) ? ends[1] : ends[0];
        }
    }
    ASSERT_GE(capTriangle, 0);
    ASSERT_GE(besideRegion, 0);
    const double w[3] = {0.2, 0.3, 0.5};

    // State 1: the undamped pull-back, 3k, towards and through the triangle.
    ASSERT_EQ(solver.detector.intersectionStateVertexTriangle(centre, capTriangle), 1);
    const std::vector<double> pulled = dome.contactForce(capTriangle, centre, w);
    const int* corner = &solver.triangles[3 * capTriangle];
    const RepulsionCoefficients coefficients{solver.parameters.proximityForce, solver.dampingCoefficient,
                                             solver.stiffnessCoefficient, 0.0};
    const double* x = solver.positionBuffers[solver.currentBuffer].data();
    ElementShare<4> expected;
    vertexFaceRepulsionNoDamping(Vector3::at(x, corner[0]), Vector3::at(x, corner[1]),
                                 Vector3::at(x, corner[2]), w, Vector3::at(x, centre), dome.rest(),
                                 coefficients, expected);
    const int vertices[4] = {corner[0], corner[1], corner[2], centre};
    for (int k = 0; k < 4; ++k) {
        for (int a = 0; a < 3; ++a) {
            EXPECT_DOUBLE_EQ(pulled[3 * vertices[k] + a], expected.force[k][a]) << k << ", " << a;
        }
    }
    // The centre lies under the cap: it is pulled up, through it.
    EXPECT_GT(pulled[3 * centre + 1], 0.0);
    const Vector3 y =
        0.2 * Vector3::at(x, corner[0]) + 0.3 * Vector3::at(x, corner[1]) + 0.5 * Vector3::at(x, corner[2]);
    const double distance = length(y - Vector3::at(x, centre));
    EXPECT_NEAR(length(expected.force[3]), 3.0 * solver.parameters.proximityForce * (distance + dome.rest()),
                1e-9 * solver.parameters.proximityForce);

    // State 2: the vertex beside the flat sheet's region with the cap: nothing at all.
    ASSERT_EQ(detector.intersectionStateVertexTriangle(besideRegion, capTriangle), 2);
    const std::vector<double> alongPath = dome.contactForce(capTriangle, besideRegion, w);
    for (const double f : alongPath) {
        ASSERT_EQ(f, 0.0);
    }
    EXPECT_EQ(solver.blockEntryCount, solver.staticBlockEntryCount);
}

// Steps the scene and returns the crossing triangle pairs after each step.
std::vector<int> crossingsOverSteps(const MeshGeometry& mesh, bool recovery, int steps) {
    // These scenes are small: a team of threads would cost more than it gives.
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    ClothSolver solver;
    prepareTangledCloth(solver, mesh);
    SolverParameters settings = solver.parameters;
    settings.selfRecovery = recovery;
    solver.setParameters(settings);
    std::vector<int> crossings = {crossingTrianglePairs(solver)};
    StepStats stats;
    for (int k = 0; k < steps; ++k) {
        EXPECT_EQ(solver.Advance(stats), 1);
        crossings.push_back(crossingTrianglePairs(solver));
    }
    omp_set_num_threads(threads);
    for (const double coordinate : solver.positionBuffers[solver.currentBuffer]) {
        EXPECT_TRUE(std::isfinite(coordinate) && std::abs(coordinate) < 2.0);
    }
    return crossings;
}

// With recovery the crossings fall to 0 within 100 steps and stay there; without they stay.
void expectUntangledOnlyWithRecovery(const MeshGeometry& mesh) {
    const std::vector<int> recovered = crossingsOverSteps(mesh, true, 140);
    ASSERT_GT(recovered.front(), 0);
    int firstClear = -1;
    for (int k = 0; k < static_cast<int>(recovered.size()) && firstClear < 0; ++k) {
        firstClear = recovered[k] == 0 ? k : -1;
    }
    ASSERT_GE(firstClear, 0) << "still " << recovered.back() << " crossing pairs";
    EXPECT_LE(firstClear, 100);
    for (int k = firstClear; k < static_cast<int>(recovered.size()); ++k) {
        ASSERT_EQ(recovered[k], 0) << "crossed again at step " << k;
    }

    const std::vector<int> locked = crossingsOverSteps(mesh, false, 100);
    for (const int crossings : locked) {
        ASSERT_GT(crossings, 0);
    }
}

TEST(Untangling, ADomePushedThroughASheetComesBackOut) {
    expectUntangledOnlyWithRecovery(DomeScene{kSide, 1.0, 3.0}.mesh());
}

TEST(Untangling, AFlapFoldedThroughTheOtherHalfComesBackOut) {
    expectUntangledOnlyWithRecovery(FoldThroughScene{kSide, 2.5, 0.8, 0.02}.mesh());
}

} // namespace
