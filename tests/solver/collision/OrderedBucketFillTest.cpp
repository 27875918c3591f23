#include "solver/collision/OrderedBucketFill.h"

#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <omp.h>

namespace {

// Each element enters a few pseudo-random buckets, some twice in a row and some of them again later, so
// that an accept that suppresses repeats of the bucket's last entry has something to suppress.
std::vector<std::vector<int>> randomEntries(int elementCount, int bucketCount, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> bucket(0, bucketCount - 1);
    std::uniform_int_distribution<int> howMany(0, 6);
    std::vector<std::vector<int>> entries(static_cast<std::size_t>(elementCount));
    for (std::vector<int>& list : entries) {
        for (int k = howMany(random); k > 0; --k) {
            list.push_back(bucket(random));
            if (k % 3 == 0) {
                list.push_back(list.back());
            }
        }
    }
    return entries;
}

using Table = std::vector<std::vector<int>>;

Table contents(const IntList* buckets, int bucketCount) {
    Table table(static_cast<std::size_t>(bucketCount));
    for (int b = 0; b < bucketCount; ++b) {
        table[b].assign(buckets[b].items(), buckets[b].items() + buckets[b].count());
    }
    return table;
}

Table serialFill(const std::vector<std::vector<int>>& entries, int bucketCount) {
    Table table(static_cast<std::size_t>(bucketCount));
    for (int element = 0; element < static_cast<int>(entries.size()); ++element) {
        for (const int b : entries[element]) {
            if (table[b].empty() || table[b].back() != element) {
                table[b].push_back(element);
            }
        }
    }
    return table;
}

Table parallelFill(OrderedBucketFill& fill, IntList* buckets, const std::vector<std::vector<int>>& entries,
                   int bucketCount, int threads) {
    const int previous = omp_get_max_threads();
    omp_set_num_threads(threads);
    fill.fill(
        buckets, bucketCount, static_cast<int>(entries.size()),
        [&](int element, const auto& enter) {
            for (const int b : entries[element]) {
                enter(b);
            }
        },
        [&](int b, int element) { return buckets[b].count() == 0 || buckets[b].last() != element; });
    omp_set_num_threads(previous);
    return contents(buckets, bucketCount);
}

struct FillCase {
    int elements;
    int buckets;
};

class OrderedBucketFillTest : public ::testing::TestWithParam<FillCase> {};

// Every bucket holds what a serial loop over the elements appends, in the same order, whatever the number
// of threads; the buckets are emptied first, so a table filled before (with more entries) leaves nothing.
TEST_P(OrderedBucketFillTest, BucketsMatchASerialLoopAtAnyThreadCount) {
    const FillCase size = GetParam();
    const std::vector<std::vector<int>> entries = randomEntries(size.elements, size.buckets, 7u);
    const Table expected = serialFill(entries, size.buckets);
    OrderedBucketFill fill;
    const auto buckets = std::make_unique<IntList[]>(static_cast<std::size_t>(size.buckets));
    const std::vector<std::vector<int>> crowded = randomEntries(2 * size.elements, size.buckets, 11u);
    for (const int threads : {1, 2, 8, 3}) {
        parallelFill(fill, buckets.get(), crowded, size.buckets, threads);
        EXPECT_EQ(parallelFill(fill, buckets.get(), entries, size.buckets, threads), expected)
            << threads << " threads";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, OrderedBucketFillTest,
                         ::testing::Values(FillCase{0, 5}, FillCase{10, 1}, FillCase{5000, 7},
                                           FillCase{20000, 5003}, FillCase{3000, 40000},
                                           // More bands than buckets: some bands hold none.
                                           FillCase{6000, 3},
                                           // Fewer elements than threads' runs, many buckets: a team still
                                           // fills and empties the table.
                                           FillCase{12, 50000}, FillCase{0, 40000}));

TEST(OrderedBucketFill, NoBucketsIsANoOp) {
    OrderedBucketFill fill;
    int visited = 0;
    fill.fill(
        nullptr, 0, 10, [&](int, const auto&) { ++visited; }, [](int, int) { return true; });
    EXPECT_EQ(visited, 0);
}

} // namespace
