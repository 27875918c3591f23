/*
 * Tests how vertices caught in unresolved collisions are gathered into zones and moved as rigid
 * bodies. The first tests fit a RigidMotion to start and end positions and check its angle and the
 * distances it keeps; the next checks membership in ImpactZoneList. The fixture tests join both:
 * link() fills the handler's adjacency lists, buildImpactZones() turns them into zones and
 * rewrites the shared `end` array, and previousZones tells it which zones need no second move.
 * Links and held flags therefore have to be set before the build.
 */
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "solver/ClothSolver.h"
#include "solver/collision/RigidZoneMotion.h"
#include "tests/solver/FallingCloth.h"
#include "tests/solver/TestMeshes.h"

namespace {

// The ends are the starts plus a tangential step of 0.1 times the radius, which would stretch the
// square slightly. The fitted motion takes 0.1 as an angle and turns exactly: (1, 1) goes to about
// (0.8952, 1.0948) and not to its given end (0.9, 1.1).
TEST(RigidZoneMotionTest, ASmallSpinOfASquareTurnsItAboutItsCentre) {
    const std::vector<Vector3> starts = {{1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}};
    std::vector<Vector3> ends;
    for (const Vector3& s : starts) {
        ends.push_back(s + Vector3{-0.1 * s.y, 0.1 * s.x, 0});
    }
    const RigidMotion motion = rigidMotionOf(starts, ends);
    EXPECT_NEAR(motion.angle, 0.1, 1e-15);
    EXPECT_NEAR(motion.axis.z, 1.0, 1e-15);
    for (const Vector3& s : starts) {
        const Vector3 e = motion.apply(s);
        EXPECT_NEAR(e.x, std::cos(0.1) * s.x - std::sin(0.1) * s.y, 1e-15);
        EXPECT_NEAR(e.y, std::sin(0.1) * s.x + std::cos(0.1) * s.y, 1e-15);
    }
}

TEST(RigidZoneMotionTest, DegenerateZonesMoveByTheirMeanDisplacement) {
    struct Case {
        const char* name;
        std::vector<Vector3> starts;
        std::vector<Vector3> ends;
    };
    const double nan = std::nan("");
    // None of these zones has a usable rotation: points on a line do not fix the turn about that
    // line, and a NaN end spoils any fit. The angle must then be exactly 0. In the first case the
    // displacements average to (0, 0, 0.1), which every vertex takes.
    const Case cases[] = {
        {"on one axis-aligned line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 0}, {1, 0, 0}, {2, -1, 0.3}}},
        {"without relative motion",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
         {{0.5, 0, 0}, {1.5, 0, 0}, {0.5, 1, 0}}},
        {"a single vertex", {{1, 2, 3}}, {{1, 2, 4}}},
        {"with a NaN end", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{nan, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
    };
    for (const Case& c : cases) {
        const RigidMotion motion = rigidMotionOf(c.starts, c.ends);
        EXPECT_EQ(motion.angle, 0.0) << c.name;
        Vector3 mean;
        for (std::size_t k = 0; k < c.starts.size(); ++k) {
            mean += (1.0 / c.starts.size()) * (c.ends[k] - c.starts[k]);
        }
        const Vector3 moved = motion.apply(c.starts[0]);
        const Vector3 expected = c.starts[0] + mean;
        // A NaN mean gives no position to compare with, so that case checks only the angle.
        if (!std::isnan(mean.x)) {
            EXPECT_NEAR(length(moved - expected), 0.0, 1e-15) << c.name;
        }
    }
    EXPECT_EQ(rigidMotionOf({}, {}).angle, 0.0);
}

// The random ends are not rigid images of the starts, so the motion cannot reach them; it only has
// to keep the zone's shape. Zone sizes run from 2 to 10.
TEST(RigidZoneMotionTest, RandomZonesKeepEveryPairwiseDistance) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(-1.0, 1.0);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<Vector3> starts, ends;
        for (int k = 0; k < 2 + trial % 9; ++k) {
            starts.push_back({coordinate(random), coordinate(random), coordinate(random)});
            ends.push_back(starts.back() +
                           Vector3{coordinate(random), coordinate(random), coordinate(random)});
        }
        const RigidMotion motion = rigidMotionOf(starts, ends);
        for (std::size_t i = 0; i < starts.size(); ++i) {
            for (std::size_t j = i + 1; j < starts.size(); ++j) {
                EXPECT_NEAR(length(motion.apply(starts[i]) - motion.apply(starts[j])),
                            length(starts[i] - starts[j]), 1e-12);
            }
        }
    }
}

// Members are added unsorted and asked for in ascending order, so the order of adding must not
// matter. The refused cases cover the start of a zone, its tail, a zone with one member too many,
// unknown vertices and the empty set.
TEST(ImpactZoneListTest, HoldsOnlyAZoneWithExactlyTheGivenMembers) {
    ImpactZoneList zones;
    for (const std::vector<int>& zone : {std::vector<int>{3, 0, 4, 1}, std::vector<int>{5, 10, 9, 6}}) {
        for (int v : zone) {
            zones.addMember(v);
        }
        zones.closeZone();
    }
    ASSERT_EQ(zones.count(), 2);
    const struct {
        std::vector<int> members;
        bool held;
    } cases[] = {{{0, 1, 3, 4}, true}, {{5, 6, 9, 10}, true}, {{0, 1, 3}, false}, {{5, 6, 9, 10, 11}, false},
                 {{1, 3, 4}, false},   {{2, 3}, false},       {{11}, false},      {{}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(zones.holds(c.members), c.held) << testing::PrintToString(c.members);
    }
    ImpactZoneList same = zones;
    EXPECT_EQ(same, zones);
    same.clear();
    EXPECT_EQ(same.count(), 0);
    EXPECT_FALSE(same.holds(std::vector<int>{0, 1, 3, 4}));
}

// Copies the zones into plain nested vectors, so that one comparison checks their number, their
// order and their members.
std::vector<std::vector<int>> nested(const ImpactZoneList& zones) {
    std::vector<std::vector<int>> list;
    for (int z = 0; z < zones.count(); ++z) {
        list.emplace_back(zones.zone(z).begin(), zones.zone(z).end());
    }
    return list;
}

// A 4 x 4 sheet whose fail-safe links the tests write by hand: the zones come from the links, and each
// zone moves from the sheet's start positions.
struct ZoneFixture : testing::Test {
    // The handler receives raw pointers into `start` and `end` and writes its results through
    // them. Neither vector may be resized after this; the tests take copies when they need earlier
    // values.
    void SetUp() override {
        ASSERT_TRUE(prepareCloth(solver, mergedSheet(4, 4), fallingMaterial(), {.collisions = true}));
        start.assign(solver.positionBuffers[solver.currentBuffer].begin(),
                     solver.positionBuffers[solver.currentBuffer].end());
        end = start;
        // Every vertex falls by its own amount: the zones' relative motion is a shear.
        for (int v = 0; v < solver.vertexCount; ++v) {
            end[3 * v + 1] -= 0.01 * v;
        }
        solver.handler.setPositions(start.data(), end.data());
    }

    // Links every ordered pair, so each link stands in both vertices' lists and no vertex is
    // linked to itself.
    void link(std::initializer_list<int> vertices) {
        for (int a : vertices) {
            for (int b : vertices) {
                if (a != b) {
                    solver.handler.adjacencyLists[a].append(b);
                }
            }
        }
    }

    double endDistance(int a, int b) const {
        return length(Vector3::at(end.data(), a) - Vector3::at(end.data(), b));
    }
    double startDistance(int a, int b) const {
        return length(Vector3::at(start.data(), a) - Vector3::at(start.data(), b));
    }

    ClothSolver solver;
    std::vector<double> start;
    std::vector<double> end;
};

TEST_F(ZoneFixture, SeparateCliquesFormZonesOrderedByTheirLowestVertexAndMoveRigidly) {
    link({5, 6, 9, 10});
    // Written second and out of order, yet expected first and ascending, because it holds vertex
    // 0.
    link({0, 1, 4, 3});
    solver.handler.buildImpactZones();
    const std::vector<std::vector<int>> expected = {{0, 1, 3, 4}, {5, 6, 9, 10}};
    EXPECT_EQ(nested(solver.handler.zones), expected);
    for (const auto& zone : expected) {
        for (int a : zone) {
            for (int b : zone) {
                EXPECT_NEAR(endDistance(a, b), startDistance(a, b), 1e-12);
            }
        }
    }
    // Vertices outside every zone keep their ends.
    EXPECT_EQ(end[3 * 15 + 1], start[3 * 15 + 1] - 0.15);
}

TEST_F(ZoneFixture, AZoneWithTheSameMembersIsNotMovedTwiceButANewZoneOfTheSameSizeIs) {
    link({0, 1, 4, 5});
    solver.handler.buildImpactZones();
    // Zones found again in this list are left where they are, so the next build must reproduce
    // `end` bit for bit.
    solver.handler.previousZones = solver.handler.zones;
    const std::vector<double> afterFirst = end;
    solver.handler.buildImpactZones();
    EXPECT_EQ(end, afterFirst);
    // Other members, same size, same place in the list: a different zone, moved.
    for (int v : {0, 1, 4, 5}) {
        // Without the reset, vertex 0 would still be linked to 1, 4 and 5, and the old clique and
        // the new one would share it.
        solver.handler.adjacencyLists[v].reset();
    }
    link({0, 2, 8, 10});
    solver.handler.buildImpactZones();
    // Vertex 10 was in no zone during the first build and kept its own fall of 0.10. The new zone
    // falls by 0, 0.02, 0.08 and 0.10, on average 0.05, so its end has to change.
    EXPECT_NE(end[3 * 10 + 1], afterFirst[3 * 10 + 1]);
}

TEST_F(ZoneFixture, HeldMembersKeepTheirEndsAndTheZoneFollowsThem) {
    // The flags mark vertices 0 and 1 as held before the build. The free members' own falls of
    // 0.04 and 0.05 must not count: the mean over all four would be 0.025.
    solver.constraintFlag[0] = 1;
    solver.constraintFlag[1] = 1;
    link({0, 1, 4, 5});
    const std::vector<double> before = end;
    solver.handler.buildImpactZones();
    EXPECT_EQ(end[1], before[1]);
    EXPECT_EQ(end[4], before[4]);
    // The held members fell by 0 and 0.01: the others fall by their mean, 0.005.
    for (int v : {4, 5}) {
        EXPECT_NEAR(end[3 * v + 1] - start[3 * v + 1], -0.005, 1e-15) << v;
    }
}

} // namespace
