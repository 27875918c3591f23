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

// The edges of `crossings` in the order a walk over the cells of both t and its neighbour in index order
// (t xor 1, the other half of its quad in a sheet) first meets them.
std::vector<int> quadWalkOrder(const SelfCollisionDetector& detector, int t,
                               const std::vector<int>& crossings) {
    const CellRange& own = detector.triangleRecords[t].cellRange;
    const CellRange& other = detector.triangleRecords[std::min(t ^ 1, detector.triangleCount - 1)].cellRange;
    const CellRange both = {std::min(own[0], other[0]), std::min(own[1], other[1]),
                            std::min(own[2], other[2]), std::max(own[3], other[3]),
                            std::max(own[4], other[4]), std::max(own[5], other[5])};
    std::vector<int> met;
    detector.grid.forEachBucket(both, [&](int b) {
        const Array<int>& bucket = detector.edgeBuckets[b];
        for (int k = 0; k < bucket.count(); ++k) {
            const int g = bucket.at(k);
            if (std::find(crossings.begin(), crossings.end(), g) != crossings.end() &&
                std::find(met.begin(), met.end(), g) == met.end()) {
                met.push_back(g);
            }
        }
    });
    return met;
}

// The triangles whose crossings the walk over their quad's cells meets in another order than their own
// walk: where a search that walks a quad at once must restore each triangle's order.
int trianglesReorderedByTheirQuad(const SelfCollisionDetector& detector,
                                  const std::vector<intersection>& found) {
    int reordered = 0;
    for (std::size_t first = 0; first < found.size();) {
        std::size_t end = first;
        std::vector<int> edges;
        while (end < found.size() && found[end].triangle == found[first].triangle) {
            edges.push_back(found[end++].edge);
        }
        reordered += quadWalkOrder(detector, found[first].triangle, edges) != edges ? 1 : 0;
        first = end;
    }
    return reordered;
}

// Analyses the cloth's current positions and compares the search with the plain walk; adds to `reordered`
// the triangles whose quad's walk would meet their crossings in another order.
void expectPlainWalkResult(ClothSolver& solver, const char* scene, int& reordered) {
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
    reordered += trianglesReorderedByTheirQuad(detector, expected);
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
    int reordered = 0;
    for (const SearchCase& c : searchCases()) {
        ClothSolver solver;
        prepareTangledCloth(solver, c.mesh);
        for (const int count : {1, 2, 8}) {
            omp_set_num_threads(count);
            expectPlainWalkResult(solver, c.name, reordered);
            const int firstCount = solver.detector.intersections.count();
            EXPECT_GT(firstCount, 0) << c.name;
            // Later steps reuse whatever the search keeps between steps: same positions, then others.
            expectPlainWalkResult(solver, c.name, reordered);
            EXPECT_EQ(solver.detector.intersections.count(), firstCount) << c.name;
            warp(solver, 3.0);
            expectPlainWalkResult(solver, c.name, reordered);
            warp(solver, -3.0);
        }
    }
    omp_set_num_threads(threads);
    // The scenes would show a search that kept a larger walk's order.
    EXPECT_GT(reordered, 0);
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
