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
// are cut into chunks dealt to the threads in index order, each listing a chunk's springs into the chunk's
// own list; a prefix sum over the chunks then places every chunk's springs and dynamic blocks in the walk,
// so that the chunks read in order are the walk, the same on any number of threads. A chunk keeps its
// list's room from walk to walk, whichever thread lists it: a warm step grows no list even when a team of
// another size deals the chunks otherwise.
class RepulsionSpringChunks {
public:
    static constexpr int kChunkElements = 256;

    // On the calling thread, before the team starts: the chunks of a walk over elementCount elements.
    void prepare(int elementCount);
    int chunkCount() const { return static_cast<int>(chunks_.size()); }
    int firstElement(int chunk) const { return chunk * kChunkElements; }
    int endElement(int chunk) const;

    // The chunk's list, emptied, for the springs of its elements.
    RepulsionPairList& openChunk(int chunk);
    // Ends the chunk after its springs, whose dynamic blocks number dynamicBlocks.
    void closeChunk(int chunk, std::int64_t dynamicBlocks);

    // On one thread, once every chunk is closed: each chunk's first spring and first dynamic block in the
    // walk. Returns the walk's spring count.
    std::size_t placeChunks();
    std::size_t springCount() const { return springCount_; }
    std::int64_t dynamicBlockCount() const { return dynamicBlocks_; }
    // The springs, from the walk's first, whose dynamic blocks all lie among the first `room` slots, and
    // how many slots they take.
    struct Fitting {
        std::size_t springs = 0;
        std::int64_t dynamicBlocks = 0;
    };
    Fitting springsFittingIn(std::int64_t room) const;

    // A closed chunk's springs, their firstDynamicSlot counted from the chunk's first.
    const RepulsionPairList& springs(int chunk) const {
        return chunkSprings_[static_cast<std::size_t>(chunk)];
    }
    std::size_t firstSpring(int chunk) const { return chunks_[static_cast<std::size_t>(chunk)].firstSpring; }
    std::int64_t firstDynamicBlock(int chunk) const {
        return chunks_[static_cast<std::size_t>(chunk)].firstDynamicBlock;
    }
    // Whether a corner of the chunk's springs may lie among the vertices [first, end): false only when none
    // does, so a thread passes by the chunks that touch none of its vertices without reading their springs.
    bool mayTouch(int chunk, int first, int end) const {
        const Chunk& entry = chunks_[static_cast<std::size_t>(chunk)];
        return entry.lowestVertex < end && entry.highestVertex >= first;
    }

private:
    struct Chunk {
        std::int64_t dynamicBlocks = 0;
        std::size_t firstSpring = 0;        // in the walk
        std::int64_t firstDynamicBlock = 0; // in the walk
        // The range of its springs' corners; empty for a chunk without springs.
        int lowestVertex = 0;
        int highestVertex = -1;
    };

    std::vector<Chunk> chunks_;
    // One list per chunk of the longest walk met so far; only the first chunkCount() are in use.
    std::vector<RepulsionPairList> chunkSprings_;
    int elementCount_ = 0;
    std::size_t springCount_ = 0;
    std::int64_t dynamicBlocks_ = 0;
};
