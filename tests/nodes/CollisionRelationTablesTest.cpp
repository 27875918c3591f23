// The relation tables, the colour palette and the collider fingerprint, without a host.
#include "nodes/solver/CollisionRelationTables.h"
#include "nodes/solver/ColliderTopology.h"
#include "nodes/solver/ColourPalette.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using Table = CollisionRelationTable;

// A table from rows of '1' (may collide) and '0'.
Table tableOf(const std::vector<std::string>& rows) {
    // Each string is one row and each character one column. An empty string still adds a row,
    // which the case of cloths without colliders relies on.
    Table table;
    for (const std::string& row : rows) {
        std::vector<bool> entries;
        for (const char entry : row) {
            entries.push_back(entry == '1');
        }
        table.push_back(entries);
    }
    return table;
}

TEST(ClothRelationTableTest, SwitchesRelationsAndHeldPairsGiveTheTable) {
    // The first switch governs a cloth against itself, the second a cloth against others, and the
    // third marks it as held. The defaults are both collisions on and not held.
    const ClothCollisionSwitches on{};
    const ClothCollisionSwitches noIntra{false, true, false};
    const ClothCollisionSwitches noInter{true, false, false};
    const ClothCollisionSwitches neither{false, false, false};
    const ClothCollisionSwitches held{true, true, true};
    // Entry [i][j] tells whether cloth i may collide with cloth j, and the table stays symmetric:
    // the link {0, 2, false} clears both [0][2] and [2][0]. Switching inter off for cloth 0 clears
    // row 0 and column 0 except [0][0]. With separateHeld set, held cloths 0 and 2 lose their
    // shared entries and their own diagonals, but both still meet cloth 1.
    const struct {
        const char* what;
        std::vector<ClothCollisionSwitches> cloths;
        std::vector<RelationLink> relations;
        bool separateHeld;
        Table expected;
    } cases[] = {
        {"all on", {on, on}, {}, false, tableOf({"11", "11"})},
        {"intra off takes the diagonal only", {on, noIntra}, {}, false, tableOf({"11", "10"})},
        {"inter off spares the cloth's own diagonal",
         {noInter, on, on},
         {},
         false,
         tableOf({"100", "011", "011"})},
        {"inter and intra off", {neither, on}, {}, false, tableOf({"00", "01"})},
        {"a relation switches its pair",
         {on, on, on},
         {{0, 2, false}},
         false,
         tableOf({"110", "111", "011"})},
        {"a relation cannot overrule a switch", {noInter, on}, {{0, 1, true}}, false, tableOf({"10", "01"})},
        {"a relation on one cloth sets its diagonal",
         {on, on},
         {{1, 1, false}},
         false,
         tableOf({"11", "10"})},
        {"the last relation for a pair decides",
         {on, on},
         {{0, 1, false}, {1, 0, true}},
         false,
         tableOf({"11", "11"})},
        {"links outside the table change nothing",
         {on, on},
         {{-1, 0, false}, {0, 2, false}, {2, 2, false}},
         false,
         tableOf({"11", "11"})},
        {"held cloths are kept apart", {held, on, held}, {}, true, tableOf({"010", "111", "010"})},
        {"held cloths collide outside the hold", {held, held}, {}, false, tableOf({"11", "11"})},
        {"no cloth", {}, {}, true, Table{}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clothRelationTable(c.cloths, c.relations, c.separateHeld), c.expected) << c.what;
    }
}

// Rows are cloths and columns are colliders, so unlike the cloth table this one need not be square
// and a link sets a single entry.
TEST(ColliderRelationTableTest, RelationsSwitchSingleClothColliderPairs) {
    EXPECT_EQ(colliderRelationTable(2, 3, {}), tableOf({"111", "111"}));
    EXPECT_EQ(colliderRelationTable(2, 3, {{1, 2, false}}), tableOf({"111", "110"}));
    // The pair (1, 2) is switched off and then on again, so only the entry cleared by (0, 0)
    // remains off.
    EXPECT_EQ(colliderRelationTable(2, 3, {{1, 2, false}, {1, 2, true}, {0, 0, false}}),
              tableOf({"011", "111"}))
        << "the last relation for a pair decides";
    // In a table of two rows and one column, each of these links has one index just outside the
    // range, and none may change an entry or write past a row.
    EXPECT_EQ(colliderRelationTable(2, 1, {{2, 0, false}, {0, 1, false}, {-1, 0, false}, {0, -1, false}}),
              tableOf({"1", "1"}));
    EXPECT_EQ(colliderRelationTable(0, 3, {{0, 0, false}}), Table{}) << "no cloth, no row";
    // Every cloth keeps its row even when there is no collider, so the table can still be indexed
    // by cloth.
    EXPECT_EQ(colliderRelationTable(2, 0, {}), tableOf({"", ""}));
}

TEST(ColourPaletteTest, ColoursWithinAHundredthShareAClass) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    ColourPalette palette;
    // One palette takes the whole sequence, so the order of the steps decides the numbers. Class 0
    // takes black, near-black, negative and non-finite colours. 0.995 is 0.005 from the stored 1
    // and joins class 1, while 0.98 is 0.02 away and opens class 2. 0.99 lies about a hundredth
    // from both and goes to the later one, class 2.
    const struct {
        PaintedColour colour;
        int expected;
    } sequence[] = {
        {{0, 0, 0}, 0},      {{1, 0, 0}, 1},     {{0.995f, 0, 0}, 1},
        {{0.98f, 0, 0}, 2},  {{-1, -1, -1}, 0},  {{0.009f, 0.009f, 0.009f}, 0},
        {{nan, 1, 0}, 0},    {{0, inf, 0}, 0},   {{0, 0, 1}, 3},
        {{0.985f, 0, 0}, 2}, {{0.99f, 0, 0}, 2},
    };
    for (const auto& step : sequence) {
        EXPECT_EQ(palette.classOf(step.colour), step.expected)
            << step.colour.red << " " << step.colour.green << " " << step.colour.blue;
    }
    EXPECT_EQ(palette.size(), 3u) << "unpainted colours take no entry";
}

TEST(ColliderTopologyTest, TheFingerprintFollowsWhichVerticesEachPolygonJoins) {
    // Both count lists add up to the same eight vertex ids, so only the place of the cut differs.
    // The turned list starts the first quad at its second corner, which keeps the same outline but
    // must still change the fingerprint.
    const std::vector<int> quads{4, 4};
    const std::vector<int> cut{3, 5};
    const std::vector<int> vertices{0, 1, 2, 3, 2, 1, 4, 5};
    const std::vector<int> turned{1, 2, 3, 0, 2, 1, 4, 5};
    const std::uint64_t base = connectivityFingerprint(quads, vertices);
    EXPECT_EQ(connectivityFingerprint(quads, vertices), base);
    EXPECT_NE(connectivityFingerprint(quads, turned), base) << "a polygon started at another corner";
    EXPECT_NE(connectivityFingerprint(cut, vertices), base) << "the same ids cut into other polygons";
    EXPECT_NE(connectivityFingerprint({}, {}), base);
    // The three counts agree in both comparisons, so the fingerprint alone has to tell the
    // topologies apart.
    const ColliderTopology counts{2, 7, 6, base};
    EXPECT_NE(counts, (ColliderTopology{2, 7, 6, connectivityFingerprint(quads, turned)}));
    EXPECT_EQ(counts, (ColliderTopology{2, 7, 6, base}));
}

} // namespace
