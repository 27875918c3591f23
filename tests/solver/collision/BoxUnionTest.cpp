#include "solver/collision/BoxUnion.h"

#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <omp.h>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Scene {
    std::vector<Aabb> boxes;
    std::vector<bool> takesPart;
};

// Boxes scattered over [-5, 5]^3, every seventh element left out.
Scene randomScene(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> corner(-5.0, 5.0);
    std::uniform_real_distribution<double> size(0.0, 0.5);
    Scene scene;
    for (int k = 0; k < count; ++k) {
        Aabb box;
        box.valid = true;
        for (int a = 0; a < 3; ++a) {
            box.min[a] = corner(random);
            box.max[a] = box.min[a] + size(random);
        }
        scene.boxes.push_back(box);
        scene.takesPart.push_back(k % 7 != 3);
    }
    return scene;
}

BoxUnion serialUnion(const Scene& scene) {
    BoxUnion expected;
    for (std::size_t k = 0; k < scene.boxes.size(); ++k) {
        if (scene.takesPart[k]) {
            expected.bounds.merge(scene.boxes[k]);
            ++expected.count;
        }
    }
    return expected;
}

bool sameBits(const Aabb& a, const Aabb& b) {
    return a.valid == b.valid && std::memcmp(a.min, b.min, sizeof a.min) == 0 &&
           std::memcmp(a.max, b.max, sizeof a.max) == 0;
}

struct NaNBound {
    int element;
    // 0-2 a minimum, 3-5 a maximum.
    int bound;
};

struct UnionCase {
    const char* name;
    int count;
    std::vector<NaNBound> nans;
};

void PrintTo(const UnionCase& c, std::ostream* out) {
    *out << c.name;
}

class BoxUnionTest : public ::testing::TestWithParam<UnionCase> {};

// Whatever thread folds which boxes, the union and the count are those of a merge in element order: a NaN
// bound of the first box that takes part sticks, a NaN bound of a later box is passed over, and so is one
// of a box that takes no part.
TEST_P(BoxUnionTest, EqualsAMergeInElementOrderAtAnyThreadCount) {
    const UnionCase& c = GetParam();
    Scene scene = randomScene(c.count, 17);
    for (const NaNBound& nan : c.nans) {
        Aabb& box = scene.boxes[nan.element];
        (nan.bound < 3 ? box.min[nan.bound] : box.max[nan.bound - 3]) = kNaN;
    }
    const BoxUnion expected = serialUnion(scene);
    const int threads = omp_get_max_threads();
    for (const int team : {1, 8, 3}) {
        omp_set_num_threads(team);
        for (int round = 0; round < 5; ++round) {
            std::vector<int> calls(scene.boxes.size(), 0);
            const BoxUnion found = unionInElementOrder(c.count, [&](int k) {
                ++calls[k];
                return scene.takesPart[k] ? &scene.boxes[k] : nullptr;
            });
            EXPECT_TRUE(sameBits(found.bounds, expected.bounds)) << team << " threads";
            EXPECT_EQ(found.count, expected.count) << team << " threads";
            EXPECT_EQ(std::vector<int>(scene.boxes.size(), 1), calls) << "each element boxed once";
        }
    }
    omp_set_num_threads(threads);
}

// Element 3 takes no part, so element 0 is the first box and element 4 the first after a gap.
INSTANTIATE_TEST_SUITE_P(
    Scenes, BoxUnionTest,
    ::testing::Values(UnionCase{"NoElements", 0, {}},
                      UnionCase{"FewElementsOnOneThread", 40, {{0, 1}, {9, 3}}},
                      UnionCase{"Finite", 5000, {}}, UnionCase{"NaNInTheFirstBox", 5000, {{0, 0}, {0, 5}}},
                      UnionCase{"NaNInLaterBoxes", 5000, {{100, 0}, {2400, 4}, {4999, 2}}},
                      UnionCase{"NaNInTheFirstAndLaterBoxes", 5000, {{0, 1}, {700, 1}, {700, 2}}},
                      UnionCase{"NaNOnlyInABoxThatTakesNoPart", 5000, {{3, 0}, {3, 3}}},
                      UnionCase{"NaNAtOneBoundOfEveryBox", 5000,
                                [] {
                                    std::vector<NaNBound> all;
                                    for (int k = 0; k < 5000; ++k) {
                                        all.push_back({k, 4});
                                    }
                                    return all;
                                }()}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
