// A kept triangle copy is used again only for a mesh with the same polygons and points in the same space.
#include "nodes/constraints/StaticTriangleCopyCache.h"

#include "tests/host/MeshFixtures.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using weftrix::StaticTriangleCopyCache;

const std::vector<MPoint> kApexOverSquare{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}};

// Four triangles from the square's sides to the apex.
MObject pyramid(const std::vector<MPoint>& points = kApexOverSquare) {
    return makeMesh(points, {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}});
}

MObject copyOf(StaticTriangleCopyCache& cache, const MObject& mesh, MSpace::Space space = MSpace::kObject) {
    MStatus status;
    const MObject copy = cache.copyOf(mesh, space, &status);
    EXPECT_TRUE(status);
    EXPECT_FALSE(copy.isNull());
    return copy;
}

TEST(StaticTriangleCopyCacheTest, OnlyTheSameMeshInTheSameSpaceGetsTheKeptCopy) {
    std::vector<MPoint> moved = kApexOverSquare;
    moved[4].z = 1.0 + 1e-12;
    std::vector<MPoint> more = kApexOverSquare;
    more.push_back(MPoint(3, 3, 3));
    const struct {
        const char* change;
        MObject mesh;
        MSpace::Space space;
        bool kept;
    } cases[] = {
        {"the same mesh in other data", pyramid(), MSpace::kObject, true},
        {"another space", pyramid(), MSpace::kWorld, false},
        {"a moved point", pyramid(moved), MSpace::kObject, false},
        {"a point more", pyramid(more), MSpace::kObject, false},
        {"turned corners", makeMesh(kApexOverSquare, {{1, 4, 0}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}}),
         MSpace::kObject, false},
        {"one polygon less", makeMesh(kApexOverSquare, {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}}), MSpace::kObject,
         false},
    };
    for (const auto& c : cases) {
        StaticTriangleCopyCache cache;
        const MObject first = copyOf(cache, pyramid());
        EXPECT_EQ(copyOf(cache, c.mesh, c.space) == first, c.kept) << c.change;
    }
}

// A mesh the cache cannot copy leaves nothing kept. Points that are not numbers never equal themselves, so
// such a mesh is copied anew each time; infinite ones are the same values again.
TEST(StaticTriangleCopyCacheTest, WhatCannotBeCopiedOrComparedIsNotUsedAgain) {
    StaticTriangleCopyCache cache;
    const MObject mesh = pyramid();
    const MObject first = copyOf(cache, mesh);
    MStatus status;
    EXPECT_TRUE(cache.copyOf(MObject::kNullObj, MSpace::kObject, &status).isNull());
    EXPECT_FALSE(status);
    EXPECT_NE(copyOf(cache, mesh), first) << "the failure forgot the kept copy";
    const struct {
        double value;
        bool kept;
    } cases[] = {{std::numeric_limits<double>::quiet_NaN(), false},
                 {std::numeric_limits<double>::infinity(), true},
                 {-std::numeric_limits<double>::infinity(), true}};
    for (const auto& c : cases) {
        std::vector<MPoint> points = kApexOverSquare;
        points[4].y = c.value;
        const MObject odd = pyramid(points);
        const MObject copy = copyOf(cache, odd);
        EXPECT_EQ(copyOf(cache, odd) == copy, c.kept) << c.value;
    }
}

} // namespace
