#include "solver/collision/AscendingSearch.h"

#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Against std::upper_bound on random ascending lists with runs of repeats, for every size up to a few
// words of entries and for values below, between, on and above the entries.
TEST(AscendingSearch, CountsTheEntriesAtOrBelowAsUpperBoundDoes) {
    std::mt19937 random(5);
    for (int count = 0; count <= 70; ++count) {
        for (int trial = 0; trial < 20; ++trial) {
            std::vector<int> items(static_cast<std::size_t>(count));
            // Steps of 0 make repeats (an element entered twice in one bucket), larger steps leave gaps.
            int value = std::uniform_int_distribution<int>(-5, 5)(random);
            for (int& item : items) {
                value += std::uniform_int_distribution<int>(0, 3)(random);
                item = value;
            }
            const int low = count > 0 ? items.front() - 2 : -3;
            const int high = count > 0 ? items.back() + 2 : 3;
            for (int probe = low; probe <= high; ++probe) {
                const auto expected = std::upper_bound(items.begin(), items.end(), probe) - items.begin();
                ASSERT_EQ(countAtOrBelow(items.data(), count, probe), expected)
                    << "count " << count << " trial " << trial << " probe " << probe;
            }
        }
    }
}

} // namespace
