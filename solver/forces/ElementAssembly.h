#pragma once

#include <vector>

#include "solver/ClothSolver.h"
#include "solver/forces/ElementShare.h"
#include "solver/forces/Matrix3Helpers.h"

// True when every corner of the triangle is fully held, so that nothing acting on it can move it.
inline bool allCornersHeld(const ClothSolver& solver, const int* corners) {
    return solver.constraintFlag[corners[0]] == 1 && solver.constraintFlag[corners[1]] == 1 &&
           solver.constraintFlag[corners[2]] == 1;
}

// Adds a force to one vertex and marks it in-system.
inline void addVertexForce(ClothSolver& solver, int vertex, const Vector3& force) {
    double* total = &solver.force[3 * vertex];
    total[0] += force.x;
    total[1] += force.y;
    total[2] += force.z;
    solver.inSystem[vertex] = 1;
}

// Adds a force and a diagonal block to one vertex and marks it in-system.
inline void addVertexShare(ClothSolver& solver, int vertex, const Vector3& force, const Matrix3& diagonal) {
    addVertexForce(solver, vertex, force);
    matrix3AddTo(solver.diagonalBlocks[vertex], diagonal);
}

// Adds a share's forces and diagonal blocks to its corners, `vertices` in the share's order, and hands
// each pair block to addPair(pair, row vertex, column vertex, block).
template <int Corners, typename AddPair>
void addShare(ClothSolver& solver, const int* vertices, const ElementShare<Corners>& share, AddPair addPair) {
    for (int m = 0; m < Corners; ++m) {
        addVertexShare(solver, vertices[m], share.force[m], share.diagonal[m]);
    }
    for (int m = 0; m < Corners; ++m) {
        for (int n = m + 1; n < Corners; ++n) {
            const int pair = ElementShare<Corners>::pairIndex(m, n);
            addPair(pair, vertices[m], vertices[n], share.pairs[pair]);
        }
    }
}

// Adds one element's share to the system of the step, its pair blocks through addBlockAt into the entries
// set-up reserved and paired for them (`blockIndices`, in the element's pair order). Elements of one colour
// group share no vertex and so no entry, which lets a group add in parallel.
template <int Corners>
void addElementShare(ClothSolver& solver, const int* vertices, const int* blockIndices,
                     const ElementShare<Corners>& share) {
    addShare(solver, vertices, share, [&](int pair, int row, int column, const Matrix3& block) {
        solver.addBlockAt(blockIndices[pair], row, column, block);
    });
}

// Adds the share of a pair term, whose vertices need not be mesh neighbours: its pair blocks go through
// addBlock, so the caller must run serially.
template <int Corners>
void addPairTermShare(ClothSolver& solver, const int* vertices, const ElementShare<Corners>& share) {
    addShare(solver, vertices, share,
             [&](int, int row, int column, const Matrix3& block) { solver.addBlock(row, column, block); });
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
