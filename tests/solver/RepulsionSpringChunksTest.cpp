// The chunks' spring lists of a self-contact walk gathered into walk order.
#include "solver/forces/RepulsionSpringChunks.h"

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

TEST(RepulsionSpringChunks, ChunksListedInAnyOrderGatherInWalkOrder) {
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
    std::vector<RepulsionPair> springs(total);
    for (int c = chunks.chunkCount() - 1; c >= 0; --c) {
        chunks.gatherChunk(c, springs.data());
    }
    int walk = 0;
    for (int c = 0; c < 5; ++c) {
        for (int k = 0; k < counts[static_cast<std::size_t>(c)]; ++k, ++walk) {
            const RepulsionPair& pair = springs[static_cast<std::size_t>(walk)];
            EXPECT_EQ(pair.vertices[0], c) << walk;
            EXPECT_EQ(pair.vertices[1], k) << walk;
            EXPECT_EQ(pair.firstDynamicSlot, 2 * walk) << walk;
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

// Slots past the largest int cannot be had: they saturate instead of wrapping round.
TEST(RepulsionSpringChunks, SlotsPastTheLargestIntSaturate) {
    RepulsionSpringChunks chunks;
    chunks.prepare(2 * RepulsionSpringChunks::kChunkElements);
    RepulsionPairList& springs = chunks.openChunk(0);
    springs.push_back(spring(0, 0, 0));
    chunks.closeChunk(0, std::int64_t{INT_MAX} + 10);
    chunks.openChunk(1).push_back(spring(1, 0, 5));
    chunks.closeChunk(1, 1);
    ASSERT_EQ(chunks.placeChunks(), 2u);
    EXPECT_EQ(chunks.dynamicBlockCount(), std::int64_t{INT_MAX} + 11);
    std::vector<RepulsionPair> gathered(2);
    chunks.gatherChunk(0, gathered.data());
    chunks.gatherChunk(1, gathered.data());
    EXPECT_EQ(gathered[0].firstDynamicSlot, 0);
    EXPECT_EQ(gathered[1].firstDynamicSlot, INT_MAX);
}

} // namespace
