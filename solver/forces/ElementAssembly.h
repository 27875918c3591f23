#pragma once

#include <vector>

#include "solver/ClothSolver.h"
#include "solver/forces/ElementShare.h"
#include "solver/forces/Matrix3Helpers.h"

// Adds one element's share to the system of the step: its forces and diagonal blocks to its corners, its
// pair blocks to the entries set-up reserved for them, and marks the corners in-system. `vertices` are the
// corners' vertex numbers and `blockIndices` the entries of the corner pairs, both in the element's order.
// Elements of one colour group share no vertex and so no entry, which lets a group add in parallel.
template <int Corners>
void addElementShare(ClothSolver& solver, const int* vertices, const int* blockIndices,
                     const ElementShare<Corners>& share) {
    for (int m = 0; m < Corners; ++m) {
        const int vertex = vertices[m];
        double* force = &solver.force[3 * vertex];
        force[0] += share.force[m].x;
        force[1] += share.force[m].y;
        force[2] += share.force[m].z;
        matrix3AddTo(solver.diagonalBlocks[vertex], share.diagonal[m]);
        solver.inSystem[vertex] = 1;
    }
    for (int m = 0; m < Corners; ++m) {
        for (int n = m + 1; n < Corners; ++n) {
            const int pair = ElementShare<Corners>::pairIndex(m, n);
            solver.addBlockAt(blockIndices[pair], vertices[m], vertices[n], share.pairs[pair]);
        }
    }
}

// Runs visit(element) for every element of every colour group: the groups strictly one after another, the
// elements of one group in one parallel loop (dynamic schedule, chunks of 100 elements).
template <typename Visit>
void forEachElementByGroups(const std::vector<std::vector<int>>& groups, Visit visit) {
    constexpr int kChunk = 100;
    for (const std::vector<int>& group : groups) {
        const int count = static_cast<int>(group.size());
        // A group of one chunk runs on one thread anyway; waking the others would only cost time.
#pragma omp parallel for schedule(dynamic, kChunk) if (count > kChunk)
        for (int index = 0; index < count; ++index) {
            visit(group[index]);
        }
    }
}
