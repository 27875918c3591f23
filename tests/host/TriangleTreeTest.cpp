#include "MeshFixtures.h"

#include "geometry/MortonOrder.h"

#include <maya/MFnGeometryData.h>
#include <maya/MMatrix.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <string>

namespace {

using wfhost::MortonOrder;
using Triple = MortonOrder::Triple;

// The Morton index of a point of a 4 x 4 x 4 lattice, x taking the highest bit of each pair of levels.
int latticeMortonIndex(int x, int y, int z) {
    int index = 0;
    for (int bit = 1; bit >= 0; --bit) {
        index = index << 3 | ((x >> bit) & 1) << 2 | ((y >> bit) & 1) << 1 | ((z >> bit) & 1);
    }
    return index;
}

// A 4 x 4 x 4 lattice at -4, -2, 0, 2 (times `scale`) in a shuffled order, and last the corner (4, 4, 4),
// so that the lattice's points fall on the first cell of each quarter of the grid along every axis.
TEST(MortonOrderTest, FollowsTheZCurveThroughTheCellsAtAnyScale) {
    std::vector<int> lattice(64);
    std::iota(lattice.begin(), lattice.end(), 0);
    std::shuffle(lattice.begin(), lattice.end(), std::mt19937(3));
    // Exact powers of two keep every cell where it is; the largest makes the box's side overflow.
    for (const double scale : {1.0, std::ldexp(1.0, -1000), std::ldexp(1.0, 1021)}) {
        std::vector<Triple> points;
        for (const int k : lattice) {
            points.push_back(
                {scale * (2 * (k / 16) - 4), scale * (2 * (k / 4 % 4) - 4), scale * (2 * (k % 4) - 4)});
        }
        points.push_back({4 * scale, 4 * scale, 4 * scale});
        MortonOrder order;
        const std::vector<int>& sorted = order.of(points);
        ASSERT_EQ(sorted.size(), points.size());
        EXPECT_EQ(sorted.back(), 64) << "scale " << scale;
        for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
            EXPECT_LT(order.codeAt(i), order.codeAt(i + 1)) << "scale " << scale << " at " << i;
        }
        for (std::size_t i = 0; i + 1 < sorted.size() - 1; ++i) {
            const auto indexOf = [&](int point) {
                const int k = lattice[point];
                return latticeMortonIndex(k / 16, k / 4 % 4, k % 4);
            };
            EXPECT_EQ(indexOf(sorted[i]) + 1, indexOf(sorted[i + 1])) << "scale " << scale << " at " << i;
        }
    }
}

TEST(MortonOrderTest, PointsSharingACellKeepTheirOrder) {
    const Triple a{1.0, 2.0, 3.0};
    const Triple b{-1.0, 0.5, 3.0};
    const double tiny = std::ldexp(1.0, -1070); // a box too small for the grid: one cell
    const struct {
        const char* name;
        std::vector<Triple> points;
        std::vector<int> expected;
    } cases[] = {
        {"none", {}, {}},
        {"one", {a}, {0}},
        {"all equal", {a, a, a, a, a}, {0, 1, 2, 3, 4}},
        {"two places", {a, b, a, b, a}, {1, 3, 0, 2, 4}},
        {"subnormal box", {{tiny, 0, 0}, {0, 0, 0}, {0, tiny, tiny}}, {0, 1, 2}},
        {"not a number first", {{std::nan(""), 0, 0}, b, a}, {0, 1, 2}},
        {"infinite", {a, {0, -HUGE_VAL, 0}, b}, {0, 1, 2}},
    };
    MortonOrder order; // one order for all, as a thread's tree builds use theirs
    for (const auto& c : cases) {
        EXPECT_EQ(order.of(c.points), c.expected) << c.name;
    }
}

// Every triangle's and polygon's answer, compared with testing every triangle: the host does that for world
// space through an attached matrix, here the identity.
void expectTreeAgreesWithEveryTriangle(const MObject& data, const std::vector<MPoint>& queries,
                                       const std::string& name) {
    MFnGeometryData(data).setMatrix(MMatrix::identity);
    const MFnMesh mesh(data);
    for (const MPoint& query : queries) {
        MPoint fromTree;
        MPoint fromAll;
        int treePolygon = -1;
        int allPolygon = -1;
        const bool treeFound =
            mesh.getClosestPoint(query, fromTree, MSpace::kObject, &treePolygon) == MS::kSuccess;
        const bool allFound =
            mesh.getClosestPoint(query, fromAll, MSpace::kWorld, &allPolygon) == MS::kSuccess;
        ASSERT_EQ(treeFound, allFound) << name;
        EXPECT_EQ(treePolygon, allPolygon) << name << " at " << query.x << ", " << query.y << ", " << query.z;
        EXPECT_TRUE(fromTree.x == fromAll.x && fromTree.y == fromAll.y && fromTree.z == fromAll.z) << name;
    }
}

struct Soup {
    std::vector<MPoint> points;
    std::vector<std::vector<int>> polygons;
};

Soup scaled(Soup soup, double scale, const MVector& offset = MVector()) {
    for (MPoint& point : soup.points) {
        point = MPoint(point.x * scale, point.y * scale, point.z * scale) + offset;
    }
    return soup;
}

// A bumpy grid of n x n quads, each split into two triangles, and a stack of copies of its first quad.
Soup bumpyGridWithStackedQuads(int n, std::mt19937& random) {
    std::uniform_real_distribution<double> height(-0.4, 0.4);
    Soup soup;
    for (int y = 0; y <= n; ++y) {
        for (int x = 0; x <= n; ++x) {
            soup.points.emplace_back(x, y, height(random));
        }
    }
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const int a = y * (n + 1) + x;
            soup.polygons.push_back({a, a + 1, a + n + 2});
            soup.polygons.push_back({a, a + n + 2, a + n + 1});
        }
    }
    for (int copy = 0; copy < 5; ++copy) {
        soup.polygons.push_back({0, 1, n + 2, n + 1});
    }
    return soup;
}

// Triangles around one centre, turned about the x axis, and triangles without area along a side of some.
Soup sharedCentres() {
    Soup soup;
    for (int k = 0; k < 24; ++k) {
        const double angle = 0.13 * k;
        const MVector up(0.0, std::cos(angle), std::sin(angle));
        const int first = static_cast<int>(soup.points.size());
        soup.points.push_back(MPoint(-1.0, 0.0, 0.0) - up * 0.5);
        soup.points.push_back(MPoint(1.0, 0.0, 0.0) - up * 0.5);
        soup.points.push_back(MPoint() + up);
        soup.polygons.push_back({first, first + 1, first + 2});
        if (k % 3 == 0) {
            soup.points.push_back(MPoint(-0.5, 0.0, 0.0) + up * 0.25);
            soup.polygons.push_back({first, first + 2, first + 3});
        }
    }
    return soup;
}

TEST(TriangleTreeTest, AnswersWhatTestingEveryTriangleAnswersForAnyShapeOfTree) {
    std::mt19937 random(5);
    const Soup grid = bumpyGridWithStackedQuads(9, random);
    const Soup one{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}};
    const Soup two{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.5}}, {{0, 1, 2}, {2, 1, 3}}};
    const double huge = std::numeric_limits<double>::max() / 2;
    const struct {
        const char* name;
        Soup soup;
    } cases[] = {
        {"one triangle", one},
        {"two triangles", two},
        {"one centre", sharedCentres()},
        {"grid", grid},
        {"grid far out", scaled(grid, std::ldexp(1.0, 500), MVector(1e300, -1e300, 1e299))},
        {"grid across the doubles", scaled(grid, 2 * huge / 9, MVector(-huge, -huge, 0.0))},
        {"subnormal grid", scaled(grid, std::ldexp(1.0, -1070))},
    };
    for (const auto& c : cases) {
        MPoint low = c.soup.points.front();
        MPoint high = low;
        for (const MPoint& p : c.soup.points) {
            low = MPoint(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high = MPoint(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        }
        // Every vertex, where the triangles around it tie exactly, and points in and around the box.
        std::vector<MPoint> queries = c.soup.points;
        std::uniform_real_distribution<double> within(-0.25, 1.25);
        for (int k = 0; k < 80; ++k) {
            const auto at = [&](double a, double b) {
                const double t = within(random);
                return (1.0 - t) * a + t * b;
            };
            queries.emplace_back(at(low.x, high.x), at(low.y, high.y), at(low.z, high.z));
        }
        expectTreeAgreesWithEveryTriangle(makeMesh(c.soup.points, c.soup.polygons), queries, c.name);
    }
}

} // namespace
