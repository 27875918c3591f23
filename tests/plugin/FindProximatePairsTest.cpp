// The hashed-grid pair search against testing every pair, on random sheets, far-apart meshes and bad input.
#include "plugin/FindProximatePairs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using Pair = std::pair<int, int>;

// Vertices of one or more triangulated sheets, with the mesh each vertex belongs to.
struct Scene {
    // Three coordinates per vertex and three vertex numbers per triangle, both flat; groups has
    // one entry per vertex and so gives the vertex count.
    std::vector<double> points;
    std::vector<int> triangles;
    std::vector<int> groups;

    int vertexCount() const { return static_cast<int>(groups.size()); }

    // An n x n grid of vertices `spacing` apart from `origin` in the xy plane, each moved by up to `jitter`
    // along every axis, cut into triangles.
    void addSheet(std::mt19937& random, const double origin[3], int n, double spacing, double jitter) {
        std::uniform_real_distribution<double> shake(-jitter, jitter);
        const int first = vertexCount();
        // Sheets are appended in order, so the last vertex holds the highest group number and the
        // next sheet takes the one after it.
        const int group = groups.empty() ? 0 : groups.back() + 1;
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                points.push_back(origin[0] + i * spacing + shake(random));
                points.push_back(origin[1] + j * spacing + shake(random));
                points.push_back(origin[2] + shake(random));
                groups.push_back(group);
            }
        }
        for (int j = 0; j + 1 < n; ++j) {
            for (int i = 0; i + 1 < n; ++i) {
                // The cell's lower left vertex. With n = 3, first = 0 and i = j = 1 it is 4, and
                // the cell becomes the triangles 4 5 8 and 4 8 7.
                const int v = first + j * n + i;
                triangles.insert(triangles.end(), {v, v + 1, v + n + 1, v, v + n + 1, v + n});
            }
        }
    }
};

// The reference answer: b starts after a, so each pair comes once with the lower number first.
// Triangles play no part. The distance is squared for the comparison, so d must not be negative
// here: -3 would act like 3.
std::set<Pair> bruteForce(const Scene& scene, const std::vector<int>& candidates, double d, bool acrossOnly) {
    std::set<Pair> pairs;
    for (int a = 0; a < scene.vertexCount(); ++a) {
        for (int b = a + 1; b < scene.vertexCount(); ++b) {
            if (!candidates[a] || !candidates[b] || (acrossOnly && scene.groups[a] == scene.groups[b])) {
                continue;
            }
            double squared = 0.0;
            for (int axis = 0; axis < 3; ++axis) {
                const double delta = scene.points[3 * a + axis] - scene.points[3 * b + axis];
                squared += delta * delta;
            }
            if (squared <= d * d) {
                pairs.emplace(a, b);
            }
        }
    }
    return pairs;
}

// The pairs found, checked to come lower number first and each once.
std::set<Pair> found(const Scene& scene, const std::vector<int>& candidates, double d, bool acrossOnly) {
    std::vector<int> out;
    EXPECT_TRUE(
        FindProximatePairs(out, d, scene.points, scene.triangles, candidates, scene.groups, acrossOnly));
    EXPECT_EQ(out.size() % 2, 0u);
    std::set<Pair> pairs;
    // Stepping while k + 1 is inside keeps an odd-sized result, already reported above, from being
    // read past its end.
    for (std::size_t k = 0; k + 1 < out.size(); k += 2) {
        EXPECT_LT(out[k], out[k + 1]);
        // The set refuses a pair it already holds, which is how a repeated pair is noticed.
        EXPECT_TRUE(pairs.emplace(out[k], out[k + 1]).second)
            << "pair " << out[k] << " " << out[k + 1] << " twice";
    }
    return pairs;
}

TEST(FindProximatePairsTest, FindsWhatTestingEveryPairFindsOnRandomSheets) {
    // A fixed seed gives the same engine sequence on every run, so a failing trial can be
    // repeated.
    std::mt19937 random(29);
    std::bernoulli_distribution onBoundary(0.4);
    for (int trial = 0; trial < 3; ++trial) {
        // Two sheets meeting along a seam (the second's first column on the first's last one), a third
        // folded over the first.
        Scene scene;
        // Eleven vertices 0.1 apart span 0 to 1, which is why the second sheet starts at x = 1.
        // Each sheet is its own group, so seam pairs count as across.
        const double first[3] = {0.0, 0.0, 0.0};
        const double beside[3] = {1.0, 0.0, 0.0};
        const double above[3] = {0.03, 0.02, 0.04};
        scene.addSheet(random, first, 11, 0.1, 1e-3);
        scene.addSheet(random, beside, 11, 0.1, 1e-3);
        scene.addSheet(random, above, 8, 0.13, 0.02);
        const std::vector<int> everyVertex(scene.vertexCount(), 1);
        std::vector<int> someVertices;
        for (int v = 0; v < scene.vertexCount(); ++v) {
            someVertices.push_back(onBoundary(random) ? 1 : 0);
        }
        // The distances run from the size of the jitter, through half the grid spacing, to five
        // spacings, where a vertex has many neighbours well beyond its own triangles.
        for (const double d : {1e-3, 0.05, 0.5}) {
            for (const bool acrossOnly : {false, true}) {
                // A braced list in a range-for needs a single element type. someVertices is not
                // const, so its address is cast to match that of everyVertex.
                for (const std::vector<int>* candidates :
                     {&everyVertex, static_cast<const std::vector<int>*>(&someVertices)}) {
                    SCOPED_TRACE(testing::Message()
                                 << "trial " << trial << " d " << d << " across " << acrossOnly
                                 << (candidates == &everyVertex ? " all" : " some"));
                    const std::set<Pair> expected = bruteForce(scene, *candidates, d, acrossOnly);
                    EXPECT_EQ(found(scene, *candidates, d, acrossOnly), expected);
                    // Two empty sets would also compare equal, so the smallest distance is shown
                    // to have something to find.
                    if (d == 1e-3 && !acrossOnly && candidates == &everyVertex) {
                        EXPECT_FALSE(expected.empty()) << "the seam brings vertices within d";
                    }
                }
            }
        }
    }
}

// Two garments 10 m apart (in centimetres) with 1 mm triangles: about 10^4 cells per axis, so the cell
// numbers' product leaves 32 bits far behind.
TEST(FindProximatePairsTest, FarApartMeshesWithTinyTrianglesHashWithoutOverflow) {
    std::mt19937 random(7);
    Scene scene;
    const double near[3] = {0.0, 0.0, 0.0};
    // The offset is about 0.00071 long (the root of 0.0005² + 0.0004² + 0.0003²), so each vertex
    // has its counterpart within even the smaller distance of 0.001. The far sheet adds no pair
    // across groups and only stretches the extent.
    const double nearOver[3] = {0.0005, 0.0004, 0.0003};
    const double far[3] = {1000.0, 1000.0, 1000.0};
    scene.addSheet(random, near, 30, 0.1, 0.0);
    scene.addSheet(random, nearOver, 30, 0.1, 0.0);
    scene.addSheet(random, far, 30, 0.1, 0.0);
    const std::vector<int> everyVertex(scene.vertexCount(), 1);
    for (const double d : {0.001, 0.05}) {
        SCOPED_TRACE(d);
        const std::set<Pair> expected = bruteForce(scene, everyVertex, d, true);
        EXPECT_EQ(found(scene, everyVertex, d, true), expected);
        EXPECT_FALSE(expected.empty());
    }
}

TEST(FindProximatePairsTest, DistancesAtTheLimitAndBelowTheSmallest) {
    // Vertex 0 and 1 exactly 0.5 apart; 2 and 3 coincide; 4 is 1e-9 from 3.
    Scene scene;
    scene.points = {0, 0, 0, 0.5, 0, 0, 2, 0, 0, 2, 0, 0, 2, 1e-9, 0};
    scene.triangles = {0, 1, 2, 2, 3, 4};
    scene.groups = {0, 0, 0, 1, 1};
    const std::vector<int> everyVertex(5, 1);
    // The limit is inclusive, so 0 and 1 pair at exactly 0.5. Vertices 2, 3 and 4 all pair with
    // each other, while 1 and 2 are 1.5 apart.
    EXPECT_EQ(found(scene, everyVertex, 0.5, false), (std::set<Pair>{{0, 1}, {2, 3}, {2, 4}, {3, 4}}));
    // Zero and negative distances are accepted and still find coincident vertices, but not vertex
    // 4, which is 1e-9 away.
    for (const double d : {0.0, -3.0}) {
        SCOPED_TRACE(d);
        EXPECT_EQ(found(scene, everyVertex, d, false), (std::set<Pair>{{2, 3}}));
    }
    // Vertex 2 is in group 0 and vertex 3 in group 1, so their pair survives the restriction to
    // different groups.
    EXPECT_EQ(found(scene, everyVertex, 0.0, true), (std::set<Pair>{{2, 3}}));
    // Clearing the flag of vertex 2 removes both of its pairs and leaves 3 and 4 paired.
    EXPECT_EQ(found(scene, {1, 1, 0, 1, 1}, 0.5, false), (std::set<Pair>{{0, 1}, {3, 4}}));
}

TEST(FindProximatePairsTest, RefusesWhatCannotBeSearchedAndSkipsWhatCannotTakePart) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Vertex 3 lies 1e-7 from vertex 1 and belongs to no triangle.
    const std::vector<double> points{0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1e-7, 0};
    const std::vector<int> triangles{0, 1, 2};
    const std::vector<int> flags{1, 1, 1, 1};
    const std::vector<int> groups{0, 0, 0, 0};
    struct Refused {
        const char* what;
        double d;
        std::vector<double> points;
        std::vector<int> triangles;
        std::vector<int> flags;
        std::vector<int> groups;
    };
    // The rows start from the valid input above and spoil it in one respect. Where points are
    // changed in number, flags and groups are resized to match, so that a length mismatch is not
    // what gets refused.
    const Refused refused[] = {
        {"no points", 0.1, {}, triangles, {}, {}},
        {"no triangles", 0.1, points, {}, flags, groups},
        {"NaN distance", nan, points, triangles, flags, groups},
        {"infinite distance", inf, points, triangles, flags, groups},
        {"negative infinite distance", -inf, points, triangles, flags, groups},
        {"points not in threes", 0.1, {0, 0, 0, 1}, triangles, {1}, {0}},
        {"triangles not in threes", 0.1, points, {0, 1}, flags, groups},
        {"flags short", 0.1, points, triangles, {1, 1, 1}, groups},
        {"groups long", 0.1, points, triangles, flags, {0, 0, 0, 0, 0}},
        {"only a triangle with a vertex outside", 0.1, points, {0, 1, 4}, flags, groups},
        {"only a triangle with a negative vertex", 0.1, points, {0, -1, 2}, flags, groups},
        {"only a triangle with a corner at infinity",
         0.1,
         {0, 0, 0, inf, 0, 0, 0, 1, 0, 1, 0, 0},
         triangles,
         flags,
         groups},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.what);
        // Starting with two values makes both a cleared and an extended output visible.
        std::vector<int> out{7, 8};
        EXPECT_FALSE(FindProximatePairs(out, c.d, c.points, c.triangles, c.flags, c.groups, false));
        EXPECT_EQ(out, (std::vector<int>{7, 8})) << "the output is left as it was";
    }

    // A bad triangle beside a good one is skipped; a point that is not finite pairs with nothing.
    std::vector<int> out{7, 8};
    // Six vertices, of which 4 and 5 have a NaN coordinate; 5 would otherwise sit on vertex 1. The
    // triangle 0 9 1 names a vertex that does not exist, and 4 5 1 has corners that are not
    // finite.
    const std::vector<double> withNaN{0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1e-7, 0, nan, 0, 0, 1, 0, nan};
    EXPECT_TRUE(FindProximatePairs(out, 0.1, withNaN, {0, 1, 2, 0, 9, 1, 4, 5, 1}, {1, 1, 1, 1, 1, 1},
                                   {0, 0, 0, 0, 0, 0}, false));
    // The earlier 7 and 8 are replaced, not added to. Vertex 3 is found although no triangle uses
    // it.
    EXPECT_EQ(out, (std::vector<int>{1, 3}));
}

} // namespace
