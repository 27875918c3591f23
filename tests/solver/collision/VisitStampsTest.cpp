#include "solver/collision/VisitStamps.h"

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>
#include <omp.h>

namespace {

// Random visitors, each meeting random elements with repeats, answer as a set of the elements met so far
// would. With 8-bit stamps the marks run out every 255 visitors, so the run crosses the clearing many
// times; the tables grow halfway through, as they do when a larger collider set arrives.
TEST(VisitStamps, AnswerAsASetOfTheElementsMetWouldAcrossMarkWrapsAndGrowth) {
    BasicVisitStamps<std::uint8_t> stamps;
    std::mt19937 random(7);
    int elementCount = 40;
    stamps.reserve(elementCount, 2);
    for (int visitor = 0; visitor < 2000; ++visitor) {
        if (visitor == 1000) {
            elementCount = 90;
            stamps.reserve(elementCount, 3);
        }
        const int thread = visitor % (visitor < 1000 ? 2 : 3);
        auto met = stamps.start(thread);
        std::set<int> reference;
        const int meetings = std::uniform_int_distribution<int>(0, 60)(random);
        for (int k = 0; k < meetings; ++k) {
            const int element = std::uniform_int_distribution<int>(0, elementCount - 1)(random);
            ASSERT_EQ(met.firstMeeting(element), reference.insert(element).second)
                << "visitor " << visitor << " element " << element;
        }
    }
}

// A visitor on one thread never sees what another thread's visitors met, even when they run together.
TEST(VisitStamps, ThreadsKeepTheirOwnMeetings) {
    constexpr int kThreads = 4;
    constexpr int kElements = 1000;
    VisitStamps stamps;
    stamps.reserve(kElements, kThreads);
    std::vector<int> firstMeetings(kThreads, 0);
    int team = 0;
#pragma omp parallel num_threads(kThreads)
    {
        const int thread = omp_get_thread_num();
#pragma omp single
        team = omp_get_num_threads();
        for (int visitor = 0; visitor < 50; ++visitor) {
            VisitStamps::Visitor met = stamps.start(thread);
            // Every element twice: only the first meeting counts.
            for (int pass = 0; pass < 2; ++pass) {
                for (int element = 0; element < kElements; ++element) {
                    firstMeetings[static_cast<std::size_t>(thread)] += met.firstMeeting(element);
                }
            }
        }
    }
    for (int thread = 0; thread < team; ++thread) {
        EXPECT_EQ(firstMeetings[static_cast<std::size_t>(thread)], 50 * kElements) << thread;
    }
}

} // namespace
