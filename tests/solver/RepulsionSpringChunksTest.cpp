// The chunks' spring lists of a self-contact walk placed in walk order.
#include "solver/forces/RepulsionSpringChunks.h"

#include <algorithm>
#include <climits>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A spring that names its chunk and its place in the chunk, with its dynamic slot counted from the chunk's.
RepulsionPair spring(int chunk, int place, int slotInChunk) {
    RepulsionPair pair{};
    pair.vertices[0] = chunk;
    pair.vertices[1] = place;
    pair.firstDynamicSlot = slotInChunk;
    return pair;
}

// Lists `counts[c]` springs for chunk c, each with `blocks` dynamic blocks, in the order `visits`.
void listChunks(RepulsionSpringChunks& chunks, const std::vector<int>& counts, const std::vector<int>& visits,
                int blocks) {
    for (const int c : visits) {
        RepulsionPairList& springs = chunks.openChunk(c);
        for (int k = 0; k < counts[static_cast<std::size_t>(c)]; ++k) {
            springs.push_back(spring(c, k, k * blocks));
        }
        chunks.closeChunk(c, std::int64_t{counts[static_cast<std::size_t>(c)]} * blocks);
    }
}

TEST(RepulsionSpringChunks, ChunksListedInAnyOrderArePlacedInWalkOrder) {
    constexpr int kElements = 4 * RepulsionSpringChunks::kChunkElements + 1;
    const std::vector<int> counts = {3, 0, 2, 4, 1};
    RepulsionSpringChunks chunks;
    chunks.prepare(kElements);
    ASSERT_EQ(chunks.chunkCount(), 5);
    EXPECT_EQ(chunks.firstElement(4), 4 * RepulsionSpringChunks::kChunkElements);
    EXPECT_EQ(chunks.endElement(4), kElements);
    listChunks(chunks, counts, {3, 2, 0, 4, 1}, 2);
    const std::size_t total = chunks.placeChunks();
    ASSERT_EQ(total, 10u);
    EXPECT_EQ(chunks.dynamicBlockCount(), 20);
    EXPECT_EQ(chunks.springCount(), total);
    int walk = 0;
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(chunks.firstSpring(c), static_cast<std::size_t>(walk)) << c;
        EXPECT_EQ(chunks.firstDynamicBlock(c), 2 * walk) << c;
        const RepulsionPairList& springs = chunks.springs(c);
        ASSERT_EQ(springs.size(), static_cast<std::size_t>(counts[static_cast<std::size_t>(c)])) << c;
        for (int k = 0; k < counts[static_cast<std::size_t>(c)]; ++k, ++walk) {
            EXPECT_EQ(springs[static_cast<std::size_t>(k)].vertices[0], c) << walk;
            EXPECT_EQ(springs[static_cast<std::size_t>(k)].vertices[1], k) << walk;
        }
    }

    // A second walk over fewer elements starts afresh.
    chunks.prepare(RepulsionSpringChunks::kChunkElements);
    ASSERT_EQ(chunks.chunkCount(), 1);
    listChunks(chunks, {2}, {0}, 1);
    EXPECT_EQ(chunks.placeChunks(), 2u);
    EXPECT_EQ(chunks.dynamicBlockCount(), 2);
}

TEST(RepulsionSpringChunks, InvalidSizes) {
    struct Case {
        int elements;
        int chunks;
    };
    const Case cases[] = {{-5, 0}, {0, 0}, {1, 1}, {257, 2}};
    for (const Case& c : cases) {
        RepulsionSpringChunks chunks;
        chunks.prepare(c.elements);
        EXPECT_EQ(chunks.chunkCount(), c.chunks) << c.elements;
        if (c.chunks > 0) {
            listChunks(chunks, std::vector<int>(1, 1), {0}, 1);
            EXPECT_EQ(chunks.placeChunks(), 1u) << c.elements;
        }
    }
}

// Each chunk keeps its list from walk to walk, in whatever order the chunks are listed: a walk like the
// last one, or a shorter one in between, grows nothing.
TEST(RepulsionSpringChunks, AChunkKeepsItsListsRoomFromWalkToWalk) {
    constexpr int kElements = 3 * RepulsionSpringChunks::kChunkElements;
    const std::vector<int> counts = {40, 3, 25};
    RepulsionSpringChunks chunks;
    chunks.prepare(kElements);
    listChunks(chunks, counts, {0, 1, 2}, 1);
    std::vector<const RepulsionPair*> lists;
    for (int c = 0; c < 3; ++c) {
        lists.push_back(chunks.openChunk(c).data());
    }
    chunks.prepare(RepulsionSpringChunks::kChunkElements);
    listChunks(chunks, {7}, {0}, 1);
    chunks.prepare(kElements);
    listChunks(chunks, counts, {2, 0, 1}, 1);
    ASSERT_EQ(chunks.placeChunks(), 68u);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(chunks.openChunk(c).data(), lists[static_cast<std::size_t>(c)]) << c;
    }
}

// Dynamic blocks past the largest int are counted in 64 bits: the walk's and a chunk's first block do not
// wrap round.
TEST(RepulsionSpringChunks, BlocksPastTheLargestIntAreCountedWithoutWrapping) {
    RepulsionSpringChunks chunks;
    chunks.prepare(2 * RepulsionSpringChunks::kChunkElements);
    chunks.openChunk(0).push_back(spring(0, 0, 0));
    chunks.closeChunk(0, std::int64_t{INT_MAX} + 10);
    chunks.openChunk(1).push_back(spring(1, 0, 0));
    chunks.closeChunk(1, 1);
    ASSERT_EQ(chunks.placeChunks(), 2u);
    EXPECT_EQ(chunks.dynamicBlockCount(), std::int64_t{INT_MAX} + 11);
    EXPECT_EQ(chunks.firstDynamicBlock(1), std::int64_t{INT_MAX} + 10);
    EXPECT_EQ(chunks.springsFittingIn(INT_MAX).springs, 0u);
}

// With too few slots for the walk, the springs that fit are those whose every block fits: a spring with no
// dynamic block fits wherever the one before it does, and the count stops at the first that does not.
TEST(RepulsionSpringChunks, TheSpringsThatFitTakeEveryBlockOfTheirsWithinTheRoom) {
    // Chunk 0: springs of 2, 0 and 3 blocks; chunk 1 empty; chunk 2: springs of 1 and 4 blocks.
    RepulsionSpringChunks chunks;
    chunks.prepare(3 * RepulsionSpringChunks::kChunkElements);
    RepulsionPairList& first = chunks.openChunk(0);
    first.push_back(spring(0, 0, 0));
    first.push_back(spring(0, 1, 2));
    first.push_back(spring(0, 2, 2));
    chunks.closeChunk(0, 5);
    chunks.openChunk(1);
    chunks.closeChunk(1, 0);
    RepulsionPairList& last = chunks.openChunk(2);
    last.push_back(spring(2, 0, 0));
    last.push_back(spring(2, 1, 1));
    chunks.closeChunk(2, 5);
    ASSERT_EQ(chunks.placeChunks(), 5u);
    struct Case {
        std::int64_t room;
        std::size_t springs;
        std::int64_t blocks;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 2, 2},   {4, 2, 2},   {5, 3, 5},
                          {6, 4, 6}, {9, 4, 6}, {10, 5, 10}, {100, 5, 10}};
    for (const Case& c : cases) {
        const RepulsionSpringChunks::Fitting fitting = chunks.springsFittingIn(c.room);
        EXPECT_EQ(fitting.springs, c.springs) << c.room;
        EXPECT_EQ(fitting.dynamicBlocks, c.blocks) << c.room;
    }
}

// A chunk names the range of its springs' corners, so a thread can pass by a chunk none of whose corners it
// owns; a chunk without springs touches no range.
TEST(RepulsionSpringChunks, AChunkTouchesTheRangesThatHoldACornerOfItsSprings) {
    RepulsionSpringChunks chunks;
    chunks.prepare(2 * RepulsionSpringChunks::kChunkElements);
    RepulsionPair pair{};
    const int corners[4] = {40, 12, 57, 30};
    std::copy(corners, corners + 4, pair.vertices);
    chunks.openChunk(0).push_back(pair);
    chunks.closeChunk(0, 0);
    chunks.openChunk(1);
    chunks.closeChunk(1, 0);
    struct Case {
        int first;
        int end;
        bool touches;
    };
    const Case cases[] = {{0, 12, false}, {0, 13, true}, {57, 90, true}, {58, 90, false}, {20, 25, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(chunks.mayTouch(0, c.first, c.end), c.touches) << c.first << ".." << c.end;
        EXPECT_FALSE(chunks.mayTouch(1, c.first, c.end)) << c.first << ".." << c.end;
    }
}

} // namespace
