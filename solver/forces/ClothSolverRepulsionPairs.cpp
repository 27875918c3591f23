// The repulsion springs of one self-contact walk listed and added to the system of the step, in parallel
// and the same bit for bit on any number of threads; one team of threads runs every stage.
//
// Stages of addRepulsionPairs (in this file unless named):
//   chunks of the walk's elements, dealt in index order: their listChunk, RepulsionSpringChunks.cpp and
//     springs into the chunk's list, each with its pair        the walk's SpringLister
//     blocks' targets (static entry, own dynamic entry or
//     diagonal) and its count of dynamic blocks
//   a prefix sum over the chunks places their springs and      placeChunks
//     dynamic slots in walk order
//   the entry array grown once for every dynamic slot          claimDynamicSlots
//   each thread, over the vertices of its own range: the       addOwnedSprings
//     springs with a corner there, in walk order, each
//     spring's kernel run by every thread it touches, which
//     adds the forces, diagonal and static blocks of its own
//     corners; the owner of corner 0 writes the spring's
//     dynamic blocks into its own slots
//
// The threads share no part of a spring: a spring that spans two ranges has its kernel run twice (most
// springs lie in one), which costs less than handing its share from core to core. Who owns a vertex decides
// only who adds into it, never the order: each vertex's sums are taken in walk order on any number of
// threads.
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
std::size_t claimDynamicSlots(ClothSolver& solver, const RepulsionSpringChunks& chunks) {
    const std::int64_t needed = chunks.dynamicBlockCount();
    if (needed <= INT_MAX && solver.reserveBlockEntries(static_cast<int>(needed))) {
        solver.blockEntryCount += static_cast<int>(needed);
        return chunks.springCount();
    }
    solver.blockEntryGrowthFailed = true;
    const RepulsionSpringChunks::Fitting fitting =
        chunks.springsFittingIn(std::int64_t{solver.blockEntryCapacity} - solver.blockEntryCount);
    solver.blockEntryCount += static_cast<int>(fitting.dynamicBlocks);
    return fitting.springs;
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

// The vertices [first, end) whose forces, diagonal blocks and static entries, by their smaller vertex, one
// thread of a team adds: contiguous, so that a thread meets the springs of its own stretch of cloth and the
// two ends of most springs fall to one thread.
struct OwnedVertices {
    int first;
    int end;

    OwnedVertices(int thread, int threads, int vertexCount)
        : first(static_cast<int>(std::int64_t{vertexCount} * thread / threads)),
          end(static_cast<int>(std::int64_t{vertexCount} * (thread + 1) / threads)) {}
    bool holds(int v) const { return v >= first && v < end; }
};

// Touches the spring's own entries only: springs write theirs in parallel. Like every entry a spring adds
// into, the slots were claimed for it and are in use, so the blocks go straight into them.
void addDynamicBlocks(ClothSolver& solver, const RepulsionPair& pair, int firstSlot,
                      const ElementShare<4>& share) {
    int slot = firstSlot;
    forEachCornerPair([&](int p, int m, int n) {
        if (pair.blockTargets[p] == RepulsionPair::kDynamicBlock) {
            addToBlockEntry(solver.blockEntries[slot++], pair.vertices[m], pair.vertices[n], share.pairs[p]);
        }
    });
}

// Adds the parts of a share that other springs add into too, those of the corners the thread owns only.
void addOwnedParts(ClothSolver& solver, const RepulsionPair& pair, const ElementShare<4>& share,
                   const bool (&ownsCorner)[4]) {
    for (int m = 0; m < 4; ++m) {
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

// The walk's springs in walk order, the first `added` of them, that touch the thread's own vertices; the
// first `complete` have dynamic slots from firstWalkSlot on.
void addOwnedSprings(ClothSolver& solver, const OwnedVertices& own, int firstWalkSlot, std::size_t complete,
                     std::size_t added) {
    const RepulsionSpringChunks& chunks = solver.repulsionChunks;
    // Declared once: its members start zeroed, which per spring would cost a tenth of the kernel, and every
    // kernel writes every part.
    ElementShare<4> share;
    for (int chunk = 0; chunk < chunks.chunkCount() && chunks.firstSpring(chunk) < added; ++chunk) {
        if (!chunks.mayTouch(chunk, own.first, own.end)) {
            continue;
        }
        const RepulsionPairList& springs = chunks.springs(chunk);
        const std::size_t firstSpring = chunks.firstSpring(chunk);
        const std::size_t count = std::min(springs.size(), added - firstSpring);
        for (std::size_t k = 0; k < count; ++k) {
            const RepulsionPair& pair = springs[k];
            const bool ownsCorner[4] = {own.holds(pair.vertices[0]), own.holds(pair.vertices[1]),
                                        own.holds(pair.vertices[2]), own.holds(pair.vertices[3])};
            if (!(ownsCorner[0] | ownsCorner[1] | ownsCorner[2] | ownsCorner[3])) {
                continue;
            }
            repulsionShare(solver, pair, share);
            if (ownsCorner[0] && firstSpring + k < complete) {
                addDynamicBlocks(
                    solver, pair,
                    static_cast<int>(firstWalkSlot + chunks.firstDynamicBlock(chunk) + pair.firstDynamicSlot),
                    share);
            }
            addOwnedParts(solver, pair, share, ownsCorner);
        }
    }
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
    repulsionChunks.prepare(elementCount);
    if (blockEntryGrowthFailed) {
        return;
    }
    const int team = teamSizeFor(elementCount, omp_get_max_threads());
    const int chunkCount = repulsionChunks.chunkCount();
    int firstWalkSlot = 0;
    std::size_t complete = 0;
    std::size_t added = 0;
#pragma omp parallel num_threads(team)
    {
        // Dealt in index order, like the vertex ranges: the elements of a thread's chunks mostly have their
        // vertices in its own range, so the springs it lists are mostly the ones it adds, still in its cache.
#pragma omp for schedule(static)
        for (int chunk = 0; chunk < chunkCount; ++chunk) {
            listChunk(*this, listSprings, repulsionChunks, chunk);
        }
#pragma omp single
        {
            const std::size_t count = repulsionChunks.placeChunks();
            firstWalkSlot = blockEntryCount;
            complete = claimDynamicSlots(*this, repulsionChunks);
            // A spring whose dynamic entries could not be had still adds the rest of its share; the walk
            // ends there.
            added = std::min(count, complete + 1);
        }
        addOwnedSprings(*this, OwnedVertices(omp_get_thread_num(), omp_get_num_threads(), vertexCount),
                        firstWalkSlot, complete, added);
    }
}
