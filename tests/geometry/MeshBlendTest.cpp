/*
 * Checks blendPositions on two-vertex inputs that each carry a weight, a per-vertex map and
 * positions, and on an empty mesh.
 */
#include "geometry/MeshBlend.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Doubles = std::vector<double>;

TEST(MeshBlendTest, EachVertexIsTheWeightedMeanOfTheInputs) {
    const Doubles p1 = {0, 0, 0, 4, 4, 4};
    const Doubles p2 = {4, 8, 12, 0, 0, 0};
    // With weights 1 and 3 the first x is (1 * 0 + 3 * 4) / 4 = 3. Where both maps are 0 the
    // weights drop out too, so the first x is (0 + 4) / 2 = 2.
    const struct {
        const char* what;
        std::vector<BlendInput> inputs;
        Doubles expected;
    } cases[] = {
        {"weights 1 and 3", {{1.0, {1, 1}, p1}, {3.0, {1, 1}, p2}}, {3, 6, 9, 1, 1, 1}},
        {"one input", {{2.0, {1, 1}, p2}}, p2},
        {"maps move the share per vertex", {{1.0, {1, 0}, p1}, {1.0, {0, 1}, p2}}, {0, 0, 0, 0, 0, 0}},
        {"all maps 0 at a vertex give the plain mean",
         {{1.0, {0, 1}, p1}, {3.0, {0, 1}, p2}},
         {2, 4, 6, 1, 1, 1}},
        {"an input of another length is left out", {{1.0, {1, 1}, p1}, {1.0, {1}, {9, 9, 9}}}, p1},
        {"no inputs", {}, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(blendPositions(c.inputs, 2), c.expected) << c.what;
    }
}

TEST(MeshBlendTest, NoVerticesGiveNothing) {
    EXPECT_TRUE(blendPositions({{1.0, {}, {}}}, 0).empty());
}

} // namespace
