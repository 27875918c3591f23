// The crossing search of the intersection analysis against the plain walk it must reproduce: for each
// triangle in index order, every cell of its range, every edge of the cell's bucket, skipped when it
// shares a vertex, when the boxes do not overlap or when the triangle already tested it, and then the
// exact piercing test. The same crossings must come out in the same order, bit for bit, at any thread
// count and in every step, including steps that follow one with other crossings.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>
#include <omp.h>

#include "solver/collision/EdgeTriangleIntersection.h"
#include "tests/solver/collision/DetectorScenes.h"
#include "tests/solver/collision/TangledScenes.h"

namespace {

bool sameBits(const intersection& a, const intersection& b) {
    return std::memcmp(&a, &b, sizeof(intersection)) == 0;
}

std::vector<intersection> plainWalk(const SelfCollisionDetector& detector) {
    std::vector<intersection> found;
    if (!detector.hasGrid()) {
        return found;
    }
    const double* x = detector.positions.data();
    for (int t = 0; t < detector.triangleCount; ++t) {
        if (!detector.triangleBoxes[t].overlaps(detector.gridBox())) {
            continue;
        }
        const int* corner = &detector.triangles[3 * t];
        const Vector3 p0 = Vector3::at(x, corner[0]);
        const Vector3 p1 = Vector3::at(x, corner[1]);
        const Vector3 p2 = Vector3::at(x, corner[2]);
        std::vector<int> tested;
        detector.grid.forEachBucket(detector.triangleRecords[t].cellRange, [&](int b) {
            const Array<int>& bucket = detector.edgeBuckets[b];
            for (int k = 0; k < bucket.count(); ++k) {
                const int g = bucket.at(k);
                const int* ends = &detector.edges[2 * g];
                bool shares = false;
                for (int c = 0; c < 3; ++c) {
                    shares = shares || corner[c] == ends[0] || corner[c] == ends[1];
                }
                if (shares || !detector.triangleBoxes[t].overlaps(detector.edgeBoxes[g]) ||
                    std::find(tested.begin(), tested.end(), g) != tested.end()) {
                    continue;
                }
                tested.push_back(g);
                EdgeTrianglePiercing piercing;
                if (intersectEdgeTriangle(p0, p1, p2, Vector3::at(x, ends[0]), Vector3::at(x, ends[1]),
                                          cross(p0 - p2, p1 - p2), piercing)) {
                    found.push_back({t,
                                     g,
                                     {piercing.point.x, piercing.point.y, piercing.point.z},
                                     {piercing.weight[0], piercing.weight[1], piercing.weight[2]},
                                     piercing.edgeParameter});
                }
            }
        });
    }
    return found;
}

// Analyses the cloth's current positions and compares the search with the plain walk.
void expectPlainWalkResult(ClothSolver& solver, const char* scene) {
    analyze(solver);
    const SelfCollisionDetector& detector = solver.detector;
    const std::vector<intersection> expected = plainWalk(detector);
    ASSERT_EQ(detector.intersections.count(), static_cast<int>(expected.size())) << scene;
    for (int i = 0; i < detector.intersections.count(); ++i) {
        ASSERT_TRUE(sameBits(detector.intersections.at(i), expected[i])) << scene << ", intersection " << i;
    }
    for (int t = 0; t <= solver.triangleCount; ++t) {
        int first = 0;
        while (first < static_cast<int>(expected.size()) && expected[first].triangle < t) {
            ++first;
        }
        ASSERT_EQ(detector.intersectionsOfTriangle[t], first) << scene << ", triangle " << t;
    }
}

// Moves every vertex of the solver's current positions by `shift` thickness units along y, scaled by a
// pattern over the vertex index, so that the next analysis sees other crossings.
void warp(ClothSolver& solver, double shift) {
    std::vector<double>& x = solver.positionBuffers[solver.currentBuffer];
    const double unit = solver.detector.thickness;
    for (std::size_t v = 0; v < x.size() / 3; ++v) {
        x[3 * v + 1] += shift * unit * static_cast<double>(v % 7) / 6.0;
    }
}

struct SearchCase {
    const char* name;
    MeshGeometry mesh;
};

std::vector<SearchCase> searchCases() {
    return {
        {"crumpled fold", foldedCrumpledSheet(25, 7u, 4.0)},
        {"crumpled fold, two cloths", foldedCrumpledSheet(25, 3u, 3.0, true)},
        {"dome through a sheet", DomeScene{21, 1.0, 3.0}.mesh()},
        {"flap through the lower half", FoldThroughScene{21, 2.0, 2.0}.mesh()},
        {"arc from shared vertices", FoldedArcScene{21}.mesh()},
    };
}

TEST(IntersectionSearch, FindsWhatThePlainWalkFindsInItsOrderAtEveryThreadCountAndStep) {
    const int threads = omp_get_max_threads();
    for (const SearchCase& c : searchCases()) {
        ClothSolver solver;
        prepareTangledCloth(solver, c.mesh);
        for (const int count : {1, 2, 8}) {
            omp_set_num_threads(count);
            expectPlainWalkResult(solver, c.name);
            const int firstCount = solver.detector.intersections.count();
            EXPECT_GT(firstCount, 0) << c.name;
            // Later steps reuse whatever the search keeps between steps: same positions, then others.
            expectPlainWalkResult(solver, c.name);
            EXPECT_EQ(solver.detector.intersections.count(), firstCount) << c.name;
            warp(solver, 3.0);
            expectPlainWalkResult(solver, c.name);
            warp(solver, -3.0);
        }
    }
    omp_set_num_threads(threads);
}

// Cloth pinned whole spans no grid: the step finds nothing, and nothing of the step before stays listed.
TEST(IntersectionSearch, ClothPinnedWholeForgetsTheCrossingsOfTheStepBefore) {
    ClothSolver solver;
    prepareTangledCloth(solver, DomeScene{21, 1.0, 3.0}.mesh());
    analyze(solver);
    ASSERT_GT(solver.detector.intersections.count(), 0);
    std::fill(solver.constraintFlag.begin(), solver.constraintFlag.end(), std::int8_t{1});
    analyze(solver);
    const SelfCollisionDetector& detector = solver.detector;
    EXPECT_FALSE(detector.hasGrid());
    EXPECT_EQ(detector.intersections.count(), 0);
    for (int t = 0; t <= solver.triangleCount; ++t) {
        ASSERT_EQ(detector.intersectionsOfTriangle[t], 0) << t;
    }
}

} // namespace
