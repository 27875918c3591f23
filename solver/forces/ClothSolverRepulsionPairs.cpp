// The repulsion springs of one self-contact walk listed and added to the system of the step, in parallel
// and the same bit for bit on any number of threads; one team of threads runs every stage.
//
// Stages of addRepulsionPairs (in this file unless named):
//   chunks of the walk's elements, as the threads come: their  listChunk, RepulsionSpringChunks.cpp and
//     springs into the chunk's list, each with its pair        the walk's SpringLister
//     blocks' targets (static entry, own dynamic entry or
//     diagonal) and its count of dynamic blocks
//   a prefix sum over the chunks places their springs and      placeChunks and gatherChunk
//     dynamic slots in walk order; the chunks copied there
//   the entry array grown once for every dynamic slot          claimDynamicSlots
//   in batches: the kernels, each writing its dynamic blocks   repulsionShare and addDynamicBlocks
//     into its own slots, and the owners of its corners         VertexOwners
//   then forces, diagonal and static blocks, which springs     addOwnedParts
//     share: each thread adds those of its own vertices, in
//     walk order, passing by the springs whose owners hold
//     none of its vertices
#include "solver/ClothSolver.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <omp.h>

#include "solver/MatrixBlocks.h"
#include "solver/ParallelLoops.h"
#include "solver/forces/ElementAssembly.h"
#include "solver/forces/SelfRepulsion.h"

namespace {

// Calls visit(pair index, first corner, second corner) for the corner pairs of a spring in share order.
// Unrolled: every spring walks its pairs three times, and the loop would cost as much as the visits.
template <typename Visit> void forEachCornerPair(Visit visit) {
#pragma GCC unroll 4
    for (int m = 0; m < 4; ++m) {
#pragma GCC unroll 4
        for (int n = m + 1; n < 4; ++n) {
            visit(ElementShare<4>::pairIndex(m, n), m, n);
        }
    }
}

// Reads the neighbour lists only, so springs find their targets in parallel. firstDynamicSlot holds the
// spring's count of dynamic blocks until listChunk turns the counts into offsets.
void findBlockTargets(const ClothSolver& solver, RepulsionPair& pair) {
    int dynamicBlocks = 0;
    forEachCornerPair([&](int p, int m, int n) {
        const int row = pair.vertices[m];
        const int column = pair.vertices[n];
        int target = RepulsionPair::kDiagonalBlock;
        if (row != column) {
            target = solver.staticEntryOf(row, column);
            if (target < 0) {
                target = RepulsionPair::kDynamicBlock;
                ++dynamicBlocks;
            }
        }
        pair.blockTargets[p] = target;
    });
    pair.firstDynamicSlot = dynamicBlocks;
}

// Gives every spring's dynamic blocks their entries, `needed` of them past those in use in walk order, and
// grows the array once for all of them. Returns how many springs, from the first, have all their entries:
// every one, unless the array cannot grow, which sets blockEntryGrowthFailed and leaves the springs that fit.
int claimDynamicSlots(ClothSolver& solver, std::int64_t needed) {
    const RepulsionPairList& pairs = solver.repulsionPairs;
    if (needed <= INT_MAX && solver.reserveBlockEntries(static_cast<int>(needed))) {
        solver.blockEntryCount += static_cast<int>(needed);
        return static_cast<int>(pairs.size());
    }
    solver.blockEntryGrowthFailed = true;
    const std::int64_t room = std::int64_t{solver.blockEntryCapacity} - solver.blockEntryCount;
    int fitting = 0;
    std::int64_t used = 0;
    for (; fitting < static_cast<int>(pairs.size()); ++fitting) {
        const std::int64_t end =
            fitting + 1 < static_cast<int>(pairs.size()) ? pairs[fitting + 1].firstDynamicSlot : needed;
        if (end > room) {
            break;
        }
        used = end;
    }
    solver.blockEntryCount += static_cast<int>(used);
    return fitting;
}

RepulsionCoefficients repulsionCoefficients(const ClothSolver& solver, const int (&vertices)[4]) {
    double friction = 0.0;
    for (const int v : vertices) {
        friction += solver.materials.friction[v];
    }
    return {solver.parameters.proximityForce, solver.dampingCoefficient, solver.stiffnessCoefficient,
            0.25 * friction};
}

// Writes the share of one spring at the current positions.
void repulsionShare(const ClothSolver& solver, const RepulsionPair& pair, ElementShare<4>& share) {
    const double* x = solver.positionBuffers[solver.currentBuffer].data();
    const int* v = pair.vertices;
    const Vector3 a = Vector3::at(x, v[0]);
    const Vector3 b = Vector3::at(x, v[1]);
    const Vector3 c = Vector3::at(x, v[2]);
    const Vector3 d = Vector3::at(x, v[3]);
    const RepulsionCoefficients coefficients = repulsionCoefficients(solver, pair.vertices);
    const double r = pair.restDistance;
    if (pair.edgeEdge) {
        const double partnerWeights[2] = {pair.weights[0], pair.weights[1]};
        const double edgeWeights[2] = {pair.weights[2], pair.weights[3]};
        const auto kernel = pair.damped ? edgeEdgeRepulsion : edgeEdgeRepulsionNoDamping;
        kernel(a, b, c, d, partnerWeights, edgeWeights, r, coefficients, share);
        return;
    }
    const double w[3] = {pair.weights[0], pair.weights[1], pair.weights[2]};
    const auto kernel = pair.damped ? vertexFaceRepulsion : vertexFaceRepulsionNoDamping;
    kernel(a, b, c, w, d, r, coefficients, share);
}

// Touches the spring's own entries only: springs write theirs in parallel. Like every entry a spring adds
// into, the slots were claimed for it and are in use, so the blocks go straight into them.
void addDynamicBlocks(ClothSolver& solver, const RepulsionPair& pair, int firstWalkSlot,
                      const ElementShare<4>& share) {
    int slot = firstWalkSlot + pair.firstDynamicSlot;
    forEachCornerPair([&](int p, int m, int n) {
        if (pair.blockTargets[p] == RepulsionPair::kDynamicBlock) {
            addToBlockEntry(solver.blockEntries[slot++], pair.vertices[m], pair.vertices[n], share.pairs[p]);
        }
    });
}

// Which thread of a team of `threads` owns each vertex: the owner adds every force and diagonal block of
// its vertices and every static entry whose smaller vertex is one of them. A batch of springs in walk order
// touches a few narrow runs of vertex indices, so ownership deals out short stripes of vertices scattered
// over the team, rather than one long range per thread, which would leave a batch's shared parts to one
// thread while the others wait. A stripe still spans several cache lines of forces and blocks.
class VertexOwners {
public:
    explicit VertexOwners(int threads) : threads_(static_cast<std::uint64_t>(threads)) {}
    int ownerOf(int v) const { return ownerOfStripe(static_cast<std::uint32_t>(v) >> kStripeShift); }
    RepulsionCornerOwners cornerOwners(const RepulsionPair& pair) const {
        RepulsionCornerOwners owners;
        for (int m = 0; m < 4; ++m) {
            owners.threads[m] = ownerOf(pair.vertices[m]);
        }
        return owners;
    }

private:
    static constexpr int kStripeShift = 4;
    // Fibonacci hashing scatters consecutive stripes; the multiply-shift maps the hash onto the team
    // without a division.
    int ownerOfStripe(std::uint32_t stripe) const {
        const std::uint32_t scattered = stripe * 2654435769u;
        return static_cast<int>((std::uint64_t{scattered} * threads_) >> 32);
    }
    std::uint64_t threads_;
};

// Adds the parts of a share that other springs add into too, those of the corners `thread` owns only.
// Every thread walks the batch in walk order, so each sum is taken in that order on any number of threads.
void addOwnedParts(ClothSolver& solver, const RepulsionPair& pair, const ElementShare<4>& share,
                   const RepulsionCornerOwners& owners, int thread) {
    bool ownsCorner[4];
    for (int m = 0; m < 4; ++m) {
        ownsCorner[m] = owners.threads[m] == thread;
        if (ownsCorner[m]) {
            addVertexShare(solver, pair.vertices[m], share.force[m], share.diagonal[m]);
        }
    }
    forEachCornerPair([&](int p, int m, int n) {
        const int row = pair.vertices[m];
        const int column = pair.vertices[n];
        const int target = pair.blockTargets[p];
        if (target == RepulsionPair::kDynamicBlock || !ownsCorner[row <= column ? m : n]) {
            return;
        }
        if (target >= 0) {
            addToBlockEntry(solver.blockEntries[target], row, column, share.pairs[p]);
        } else {
            addSymmetricPart(solver.diagonalBlocks[static_cast<std::size_t>(row)], share.pairs[p]);
        }
    });
}

// Lists the springs of one chunk of the walk's elements in the chunk's list, each with its block targets
// and its first dynamic slot counted from the chunk's first.
void listChunk(const ClothSolver& solver, RepulsionSpringLister listSprings, RepulsionSpringChunks& chunks,
               int chunk) {
    RepulsionPairList& springs = chunks.openChunk(chunk);
    for (int element = chunks.firstElement(chunk); element < chunks.endElement(chunk); ++element) {
        listSprings(solver, element, springs);
    }
    std::int64_t dynamicBlocks = 0;
    for (RepulsionPair& spring : springs) {
        findBlockTargets(solver, spring);
        const int count = spring.firstDynamicSlot;
        spring.firstDynamicSlot = static_cast<int>(std::min<std::int64_t>(dynamicBlocks, INT_MAX));
        dynamicBlocks += count;
    }
    chunks.closeChunk(chunk, dynamicBlocks);
}

} // namespace

void ClothSolver::addRepulsionPairs(int elementCount, RepulsionSpringLister listSprings) {
    repulsionPairs.clear();
    if (blockEntryGrowthFailed) {
        return;
    }
    // Batches whose shares (6.7 MB) stay in the last-level cache until the shared parts are added, large
    // enough that the team meets only once a batch a few hundred times a step on a large cloth: on a busy
    // machine every meeting waits for a thread the system had put aside. Two batches' shares: a thread that
    // is done with a batch computes the next one's while the others still read theirs.
    constexpr int kBatch = 8192;
    const int team = teamSizeFor(elementCount, omp_get_max_threads());
    repulsionChunks.prepare(elementCount);
    const int chunkCount = repulsionChunks.chunkCount();
    int firstWalkSlot = 0;
    int complete = 0;
    int added = 0;
#pragma omp parallel num_threads(team)
    {
        const int thread = omp_get_thread_num();
#pragma omp for schedule(dynamic, 1)
        for (int chunk = 0; chunk < chunkCount; ++chunk) {
            listChunk(*this, listSprings, repulsionChunks, chunk);
        }
#pragma omp single
        repulsionPairs.resize(repulsionChunks.placeChunks());
        // Chunks in the folds hold most of the springs: they are dealt as the threads come here too.
#pragma omp for schedule(dynamic, 4)
        for (int chunk = 0; chunk < chunkCount; ++chunk) {
            repulsionChunks.gatherChunk(chunk, repulsionPairs.data());
        }
#pragma omp single
        {
            const int count = static_cast<int>(repulsionPairs.size());
            firstWalkSlot = blockEntryCount;
            complete = claimDynamicSlots(*this, repulsionChunks.dynamicBlockCount());
            // A spring whose dynamic entries could not be had still adds the rest of its share; the walk
            // ends there.
            added = std::min(count, complete + 1);
            repulsionShares.resize(static_cast<std::size_t>(std::min(added, 2 * kBatch)));
            repulsionCornerOwners.resize(repulsionShares.size());
        }
        const VertexOwners owners(omp_get_num_threads());
        // A lone thread owns every corner: it neither writes the owners nor reads them back.
        const bool alone = omp_get_num_threads() == 1;
        const RepulsionCornerOwners ownedByLoneThread{};
        for (int first = 0; first < added; first += kBatch) {
            const int batch = std::min(kBatch, added - first);
            const std::size_t firstShare = static_cast<std::size_t>(first / kBatch % 2 * kBatch);
            ElementShare<4>* const shares = repulsionShares.data() + firstShare;
            RepulsionCornerOwners* const cornerOwners = repulsionCornerOwners.data() + firstShare;
#pragma omp for schedule(dynamic, 64)
            for (int k = 0; k < batch; ++k) {
                const RepulsionPair& pair = repulsionPairs[static_cast<std::size_t>(first + k)];
                repulsionShare(*this, pair, shares[k]);
                if (!alone) {
                    cornerOwners[k] = owners.cornerOwners(pair);
                }
                if (first + k < complete) {
                    addDynamicBlocks(*this, pair, firstWalkSlot, shares[k]);
                }
            }
            for (int k = 0; k < batch; ++k) {
                if (alone || cornerOwners[k].includes(thread)) {
                    addOwnedParts(*this, repulsionPairs[static_cast<std::size_t>(first + k)], shares[k],
                                  alone ? ownedByLoneThread : cornerOwners[k], thread);
                }
            }
        }
    }
}
