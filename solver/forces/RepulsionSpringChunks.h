#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/DefaultInitAllocator.h"
#include "solver/forces/RepulsionPair.h"

class ClothSolver;

using RepulsionPairList = std::vector<RepulsionPair, DefaultInitAllocator<RepulsionPair>>;
// Appends the springs that an element of a walk heads, in the order of its pair list.
using RepulsionSpringLister = void (*)(const ClothSolver& solver, int element, RepulsionPairList& springs);

// The springs of one self-contact walk, listed by every thread of a team in walk order. The walk's elements
// are cut into chunks that the threads take as they come, each listing its chunks' springs at the end of a
// list of its own; a prefix sum over the chunks then places every chunk's springs and dynamic blocks, and
// the chunks are copied into one list. The list and the slots come out the same on any number of threads,
// and the threads' lists keep their room from step to step.
class RepulsionSpringChunks {
public:
    static constexpr int kChunkElements = 256;

    // On the calling thread, before the team starts: room for a walk over elementCount elements by up to
    // `threads` threads.
    void prepare(int elementCount, int threads);
    int chunkCount() const { return static_cast<int>(chunks_.size()); }
    int firstElement(int chunk) const { return chunk * kChunkElements; }
    int endElement(int chunk) const;

    // The list that `thread` appends chunk `chunk`'s springs to; the chunk starts at its current end.
    RepulsionPairList& openChunk(int chunk, int thread);
    // Ends the chunk after its springs, whose dynamic blocks number dynamicBlocks.
    void closeChunk(int chunk, std::int64_t dynamicBlocks);

    // On one thread, once every chunk is closed: each chunk's first spring and first dynamic block in the
    // walk. Returns the walk's spring count.
    std::size_t placeChunks();
    std::int64_t dynamicBlockCount() const { return dynamicBlocks_; }
    // Copies one chunk's springs into their place in `springs`, their firstDynamicSlot counted from the
    // walk's first slot instead of the chunk's.
    void gatherChunk(int chunk, RepulsionPair* springs) const;

private:
    struct Chunk {
        int thread = 0;
        std::size_t begin = 0; // in the thread's list
        std::size_t end = 0;
        std::int64_t dynamicBlocks = 0;
        std::size_t firstSpring = 0;        // in the walk
        std::int64_t firstDynamicBlock = 0; // in the walk
    };

    std::vector<Chunk> chunks_;
    std::vector<RepulsionPairList> threadSprings_;
    int elementCount_ = 0;
    std::int64_t dynamicBlocks_ = 0;
};
