/*
 * Drives a growable list through growth, reset, out-of-range reads and failed allocations,
 * checking count, capacity and block along the way. The failure tests swap in a storage class
 * whose static flag makes allocation return null. That flag is shared by all lists using the
 * storage, so the fixture clears it after each test.
 */
#include "solver/Array.h"

#include <gtest/gtest.h>

namespace {

// Storage that fails every allocation once `failing` is set.
struct FailingStorage {
    static inline bool failing = false;
    static void* allocate(std::size_t bytes) { return failing ? nullptr : MallocStorage::allocate(bytes); }
    static void* reallocate(void* block, std::size_t bytes) {
        // Returning null without touching the old block is what realloc does on failure, so the
        // list can go on using it.
        return failing ? nullptr : MallocStorage::reallocate(block, bytes);
    }
    static void release(void* block) { MallocStorage::release(block); }
};

class FailingArrayTest : public ::testing::Test {
protected:
    void TearDown() override { FailingStorage::failing = false; }
};

void appendRange(Array<int>& list, int from, int to) {
    for (int value = from; value < to; ++value) {
        list.append(value);
    }
}

} // namespace

TEST(ArrayTest, GrowsByDoublingFromFiveAndKeepsOrder) {
    Array<int> list;
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.capacity(), 5);
    // Entry i is the capacity after i + 1 appends: the 6th doubles 5 to 10 and the 11th doubles 10
    // to 20.
    const int capacityAfter[] = {5, 5, 5, 5, 5, 10, 10, 10, 10, 10, 20};
    for (int i = 0; i < 11; ++i) {
        list.append(i);
        EXPECT_EQ(list.capacity(), capacityAfter[i]) << "after append " << i + 1;
    }
    ASSERT_EQ(list.count(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(list.at(i), i);
    }
    EXPECT_EQ(list.last(), 10);
}

TEST(ArrayTest, ResetKeepsABlockItsLastRoundUsedAndGivesBackAMostlyEmptyOne) {
    Array<int> steady;
    appendRange(steady, 0, 11);
    ASSERT_EQ(steady.capacity(), 20);
    const int* block = steady.items();
    // Using 11 of 20 slots is enough to keep the block, while 9 of 40 below is not; the exact
    // limit between them is left open.
    for (int round = 0; round < 3; ++round) {
        steady.reset();
        EXPECT_EQ(steady.count(), 0);
        EXPECT_EQ(steady.capacity(), 20) << "round " << round;
        appendRange(steady, 0, 11);
        EXPECT_EQ(steady.items(), block) << "round " << round << " reallocated";
    }

    Array<int> fading;
    appendRange(fading, 0, 40);
    ASSERT_EQ(fading.capacity(), 40);
    fading.reset();
    appendRange(fading, 0, 9);
    fading.reset();
    EXPECT_EQ(fading.capacity(), 5) << "9 of 40 slots used";
    EXPECT_EQ(fading.count(), 0);

    Array<int> small;
    appendRange(small, 0, 3);
    block = small.items();
    small.reset();
    small.reset();
    EXPECT_EQ(small.capacity(), 5);
    EXPECT_EQ(small.items(), block);
}

TEST(ArrayTest, ReadsOutsideTheListGiveTheFallback) {
    Array<int> list;
    list.setFallback(-1);
    EXPECT_EQ(list.last(), -1) << "empty list";
    EXPECT_EQ(list.at(0), -1) << "empty list";
    appendRange(list, 7, 10);
    EXPECT_EQ(list.at(list.count()), -1);
    EXPECT_EQ(list.at(-1), -1);
    EXPECT_EQ(list.at(2), 9);
    EXPECT_EQ(list.last(), 9);
}

TEST(ArrayTest, ArraysOfListsAreBuiltAndDestroyedAsAUnit) {
    auto lists = std::make_unique<Array<double>[]>(4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lists[i].capacity(), 5);
        for (int k = 0; k < 6 * i; ++k) {
            // List 3 gets 18 values, the last being 17 * 0.5 = 8.5; list 0 stays empty.
            lists[i].append(k * 0.5);
        }
    }
    EXPECT_EQ(lists[3].count(), 18);
    EXPECT_DOUBLE_EQ(lists[3].last(), 8.5);
}

TEST_F(FailingArrayTest, FailedGrowthDropsTheElementAndKeepsTheList) {
    Array<int, FailingStorage> list;
    for (int i = 0; i < 5; ++i) {
        list.append(i);
    }
    FailingStorage::failing = true;
    list.append(5);
    EXPECT_EQ(list.count(), 5);
    EXPECT_EQ(list.capacity(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.at(i), i);
    }
    FailingStorage::failing = false;
    list.append(5);
    EXPECT_EQ(list.count(), 6);
    EXPECT_EQ(list.capacity(), 10);
}

TEST_F(FailingArrayTest, FailedShrinkEmptiesButKeepsTheLargeBlock) {
    Array<int, FailingStorage> list;
    for (int i = 0; i < 11; ++i) {
        list.append(i);
    }
    // This reset keeps the block because 11 of 20 slots were used. The next one finds none used
    // and tries to shrink, which fails.
    list.reset();
    FailingStorage::failing = true;
    list.reset();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.capacity(), 20);
}

TEST_F(FailingArrayTest, ListWithoutFirstBlockStartsAtFiveSlots) {
    FailingStorage::failing = true;
    Array<int, FailingStorage> list;
    EXPECT_EQ(list.capacity(), 0);
    EXPECT_EQ(list.items(), nullptr);
    EXPECT_EQ(list.last(), 0) << "fallback of an int list";
    list.append(1);
    EXPECT_EQ(list.count(), 0);
    FailingStorage::failing = false;
    // Doubling a capacity of 0 would never grow the list, so the first block has to be created at
    // five slots here.
    list.append(1);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.capacity(), 5);
}
