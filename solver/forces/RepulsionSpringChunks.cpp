// Lists a self-contact walk's springs chunk by chunk on every thread and places the chunks in walk order.
#include "solver/forces/RepulsionSpringChunks.h"

#include <algorithm>
#include <climits>

void RepulsionSpringChunks::prepare(int elementCount) {
    elementCount_ = std::max(elementCount, 0);
    // Rounds up without adding to elementCount_, which could overflow near INT_MAX: 600 elements
    // give 2 + 1 = 3 chunks, 512 give exactly 2.
    chunks_.resize(
        static_cast<std::size_t>(elementCount_ / kChunkElements + (elementCount_ % kChunkElements != 0)));
    if (chunkSprings_.size() < chunks_.size()) {
        chunkSprings_.resize(chunks_.size());
    }
    // The totals read zero until placeChunks() runs; chunks kept by the resize still hold the last
    // walk's ranges and offsets until they are closed and placed again.
    springCount_ = 0;
    dynamicBlocks_ = 0;
}

int RepulsionSpringChunks::endElement(int chunk) const {
    // The last chunk may be short: of 600 elements, chunk 2 covers 512 to 600, not 768.
    return std::min(elementCount_, (chunk + 1) * kChunkElements);
}

RepulsionPairList& RepulsionSpringChunks::openChunk(int chunk) {
    RepulsionPairList& springs = chunkSprings_[static_cast<std::size_t>(chunk)];
    springs.clear();
    return springs;
}

void RepulsionSpringChunks::closeChunk(int chunk, std::int64_t dynamicBlocks) {
    Chunk& entry = chunks_[static_cast<std::size_t>(chunk)];
    entry.dynamicBlocks = dynamicBlocks;
    // With no springs these starting values stay, and mayTouch() is then false for every vertex
    // range, since INT_MAX lies below no end.
    int lowest = INT_MAX;
    int highest = INT_MIN;
    for (const RepulsionPair& spring : chunkSprings_[static_cast<std::size_t>(chunk)]) {
        const int* const v = spring.vertices;
        // Pairwise, which compiles to conditional moves without a loop.
        lowest = std::min(std::min(lowest, std::min(v[0], v[1])), std::min(v[2], v[3]));
        highest = std::max(std::max(highest, std::max(v[0], v[1])), std::max(v[2], v[3]));
    }
    entry.lowestVertex = lowest;
    entry.highestVertex = highest;
}

std::size_t RepulsionSpringChunks::placeChunks() {
    std::size_t springs = 0;
    std::int64_t blocks = 0;
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
        Chunk& chunk = chunks_[c];
        // Takes the sums before this chunk is added: chunks of 3, 0 and 5 springs start at 0, 3
        // and 3, and the total is 8.
        chunk.firstSpring = springs;
        chunk.firstDynamicBlock = blocks;
        springs += chunkSprings_[c].size();
        blocks += chunk.dynamicBlocks;
    }
    springCount_ = springs;
    dynamicBlocks_ = blocks;
    return springs;
}

RepulsionSpringChunks::Fitting RepulsionSpringChunks::springsFittingIn(std::int64_t room) const {
    Fitting fitting;
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
        const Chunk& chunk = chunks_[c];
        const RepulsionPairList& springs = chunkSprings_[c];
        for (std::size_t k = 0; k < springs.size(); ++k) {
            // A spring's blocks end where the next spring's begin.
            const std::int64_t end =
                chunk.firstDynamicBlock +
                (k + 1 < springs.size() ? springs[k + 1].firstDynamicSlot : chunk.dynamicBlocks);
            // Needs the offsets from placeChunks(). Stopping at the first overshoot keeps the
            // result a prefix of the walk: ends 4, 4, 10 with room 6 give 2 springs and 4 blocks.
            if (end > room) {
                return fitting;
            }
            ++fitting.springs;
            fitting.dynamicBlocks = end;
        }
    }
    return fitting;
}
