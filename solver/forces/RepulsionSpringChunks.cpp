// Lists the springs of a self-contact walk chunk by chunk on every thread and gathers them in walk order.
#include "solver/forces/RepulsionSpringChunks.h"

#include <algorithm>
#include <climits>

void RepulsionSpringChunks::prepare(int elementCount) {
    elementCount_ = std::max(elementCount, 0);
    chunks_.resize(
        static_cast<std::size_t>(elementCount_ / kChunkElements + (elementCount_ % kChunkElements != 0)));
    if (chunkSprings_.size() < chunks_.size()) {
        chunkSprings_.resize(chunks_.size());
    }
    dynamicBlocks_ = 0;
}

int RepulsionSpringChunks::endElement(int chunk) const {
    return std::min(elementCount_, (chunk + 1) * kChunkElements);
}

RepulsionPairList& RepulsionSpringChunks::openChunk(int chunk) {
    RepulsionPairList& springs = chunkSprings_[static_cast<std::size_t>(chunk)];
    springs.clear();
    return springs;
}

void RepulsionSpringChunks::closeChunk(int chunk, std::int64_t dynamicBlocks) {
    chunks_[static_cast<std::size_t>(chunk)].dynamicBlocks = dynamicBlocks;
}

std::size_t RepulsionSpringChunks::placeChunks() {
    std::size_t springs = 0;
    std::int64_t blocks = 0;
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
        Chunk& chunk = chunks_[c];
        chunk.firstSpring = springs;
        chunk.firstDynamicBlock = blocks;
        springs += chunkSprings_[c].size();
        blocks += chunk.dynamicBlocks;
    }
    dynamicBlocks_ = blocks;
    return springs;
}

void RepulsionSpringChunks::gatherChunk(int chunk, RepulsionPair* springs) const {
    const Chunk& entry = chunks_[static_cast<std::size_t>(chunk)];
    RepulsionPair* target = springs + entry.firstSpring;
    for (const RepulsionPair& source : chunkSprings_[static_cast<std::size_t>(chunk)]) {
        RepulsionPair& spring = *target++;
        spring = source;
        // Past the largest int the slot no longer matters: the entry array cannot hold that many.
        spring.firstDynamicSlot = static_cast<int>(
            std::min<std::int64_t>(entry.firstDynamicBlock + spring.firstDynamicSlot, INT_MAX));
    }
}
