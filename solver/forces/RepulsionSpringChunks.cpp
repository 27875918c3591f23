// Lists the springs of a self-contact walk on every thread and gathers them in walk order.
#include "solver/forces/RepulsionSpringChunks.h"

#include <algorithm>
#include <climits>

void RepulsionSpringChunks::prepare(int elementCount, int threads) {
    elementCount_ = std::max(elementCount, 0);
    chunks_.resize(
        static_cast<std::size_t>(elementCount_ / kChunkElements + (elementCount_ % kChunkElements != 0)));
    const std::size_t lists = static_cast<std::size_t>(std::max(threads, 1));
    if (threadSprings_.size() < lists) {
        threadSprings_.resize(lists);
    }
    for (RepulsionPairList& springs : threadSprings_) {
        springs.clear();
    }
    dynamicBlocks_ = 0;
}

int RepulsionSpringChunks::endElement(int chunk) const {
    return std::min(elementCount_, (chunk + 1) * kChunkElements);
}

RepulsionPairList& RepulsionSpringChunks::openChunk(int chunk, int thread) {
    RepulsionPairList& springs = threadSprings_[static_cast<std::size_t>(thread)];
    Chunk& entry = chunks_[static_cast<std::size_t>(chunk)];
    entry.thread = thread;
    entry.begin = springs.size();
    return springs;
}

void RepulsionSpringChunks::closeChunk(int chunk, std::int64_t dynamicBlocks) {
    Chunk& entry = chunks_[static_cast<std::size_t>(chunk)];
    entry.end = threadSprings_[static_cast<std::size_t>(entry.thread)].size();
    entry.dynamicBlocks = dynamicBlocks;
}

std::size_t RepulsionSpringChunks::placeChunks() {
    std::size_t springs = 0;
    std::int64_t blocks = 0;
    for (Chunk& chunk : chunks_) {
        chunk.firstSpring = springs;
        chunk.firstDynamicBlock = blocks;
        springs += chunk.end - chunk.begin;
        blocks += chunk.dynamicBlocks;
    }
    dynamicBlocks_ = blocks;
    return springs;
}

void RepulsionSpringChunks::gatherChunk(int chunk, RepulsionPair* springs) const {
    const Chunk& entry = chunks_[static_cast<std::size_t>(chunk)];
    const RepulsionPair* source = threadSprings_[static_cast<std::size_t>(entry.thread)].data();
    RepulsionPair* target = springs + entry.firstSpring;
    for (std::size_t k = entry.begin; k < entry.end; ++k) {
        RepulsionPair& spring = *target++;
        spring = source[k];
        // Past the largest int the slot no longer matters: the entry array cannot hold that many.
        spring.firstDynamicSlot = static_cast<int>(
            std::min<std::int64_t>(entry.firstDynamicBlock + spring.firstDynamicSlot, INT_MAX));
    }
}
