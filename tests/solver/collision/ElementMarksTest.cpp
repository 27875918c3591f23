#include "solver/collision/ElementMarks.h"

#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>
#include <omp.h>

namespace {

std::vector<int> ascending(const std::set<int>& elements) {
    return {elements.begin(), elements.end()};
}

// Random marks with repeats, at sizes on both sides of a word's end, are taken as the sorted set of the
// elements marked; each take leaves nothing for the next, and growing the room keeps the marks set.
TEST(ElementMarks, TakeListsTheMarkedElementsAscendingOnceAndClearsThem) {
    std::mt19937 random(11);
    for (const int count : {1, 63, 64, 65, 128, 1000}) {
        ElementMarks marks;
        marks.resize(count);
        std::vector<int> taken;
        for (int round = 0; round < 20; ++round) {
            std::set<int> reference;
            const int marked = std::uniform_int_distribution<int>(0, 2 * count)(random);
            std::vector<int> some;
            for (int k = 0; k < marked; ++k) {
                const int element = std::uniform_int_distribution<int>(0, count - 1)(random);
                reference.insert(element);
                if (k % 3 == 0) {
                    some.push_back(element);
                } else {
                    marks.mark(element);
                }
            }
            marks.markAll(some);
            if (round % 5 == 4) {
                marks.resize(count + 64 * round);
            }
            marks.take(taken);
            ASSERT_EQ(taken, ascending(reference)) << "count " << count << " round " << round;
            marks.take(taken);
            ASSERT_TRUE(taken.empty()) << "count " << count << " round " << round;
        }
    }
}

// Threads marking elements of the same words at once lose none of them.
TEST(ElementMarks, SharedMarksFromManyThreadsAreAllKept) {
    constexpr int kCount = 4096;
    constexpr int kThreads = 8;
    ElementMarks marks;
    marks.resize(kCount);
    std::set<int> reference;
    for (int element = 0; element < kCount; ++element) {
        // Every thread marks a stride of its own through every word; one element in seven is left out.
        if (element % 7 != 3) {
            reference.insert(element);
        }
    }
#pragma omp parallel num_threads(kThreads)
    {
        const int team = omp_get_num_threads();
        for (int element = omp_get_thread_num(); element < kCount; element += team) {
            if (element % 7 != 3) {
                marks.markShared(element);
            }
        }
    }
    std::vector<int> taken;
    marks.take(taken);
    EXPECT_EQ(taken, ascending(reference));
}

} // namespace
