#pragma once

#include <cstddef>

#include "solver/collision/VertexSet.h"

// A breadth-first fill that grows one member at a time: a growth takes in every vertex that
// neighbours(v, visit) hands to visit(n) for the oldest member v not yet grown. The member list is the
// queue.
template <typename Neighbours> class RegionFill {
public:
    RegionFill(VertexSet& region, Neighbours neighbours) : region_(region), neighbours_(neighbours) {}

    void start(int seed) {
        region_.clear();
        region_.insert(seed);
        head_ = 0;
    }
    // False, growing nothing, once every member has grown: the region is complete. A vertex reached that
    // `other` holds marks the two fills as met.
    bool grow(const VertexSet* other = nullptr) {
        if (head_ == region_.members().size()) {
            return false;
        }
        neighbours_(region_.members()[head_++], [&](int n) {
            met_ |= other && other->contains(n);
            region_.insert(n);
        });
        return true;
    }
    bool met() const { return met_; }
    const VertexSet& region() const { return region_; }

private:
    VertexSet& region_;
    Neighbours neighbours_;
    std::size_t head_ = 0;
    bool met_ = false;
};

// Grows `fill` until every wall end (wallEnd(i) for i < wallEndCount; -1 names none) is in it or
// heldElsewhere (true), or until it is complete itself (false).
template <typename Fill, typename WallEnd, typename HeldElsewhere>
bool reachesEveryWallEnd(Fill& fill, int wallEndCount, WallEnd wallEnd, HeldElsewhere heldElsewhere) {
    int i = 0;
    for (;;) {
        for (; i < wallEndCount; ++i) {
            const int v = wallEnd(i);
            if (v >= 0 && !heldElsewhere(v) && !fill.region().contains(v)) {
                break;
            }
        }
        if (i == wallEndCount) {
            return true;
        }
        if (!fill.grow()) {
            return false;
        }
    }
}

// The walls of one side of an intersection path (its sheet's edges that cross the path an odd number of
// times) cut the side's piece of pieceSize vertices into parts: A holds a, B holds b, the ends of the seed
// edge. The side's region is the smaller of A and B (A on a tie), valid when A and B make the whole piece.
// Sets `region` to it and returns whether it is valid; `other` is scratch. neighbours(v, visit) hands
// visit every vertex one steps to from v without crossing a wall; the graph is undirected.
//
// Every part the walls cut off holds an end of a wall, which decides most cases without a walk over the
// larger part: both fills grow in turn until one is complete or they meet. Once A is complete, A and B
// make the piece exactly when B holds every wall end outside A (and the other way round); when the fills
// meet, A = B is the whole piece if it holds every wall end, and is otherwise complete and measured.
template <typename Neighbours, typename WallEnd>
bool fillSmallerSide(VertexSet& region, VertexSet& other, int a, int b, int pieceSize, Neighbours neighbours,
                     int wallEndCount, WallEnd wallEnd) {
    RegionFill fillA(region, neighbours);
    RegionFill fillB(other, neighbours);
    fillA.start(a);
    fillB.start(b);
    const auto inA = [&](int v) { return region.contains(v); };
    const auto inB = [&](int v) { return other.contains(v); };
    for (;;) {
        if (!fillA.grow(&other)) {
            // A, complete, is no larger than B, which has grown as often.
            return reachesEveryWallEnd(fillB, wallEndCount, wallEnd, inA);
        }
        if (fillA.met()) {
            break;
        }
        if (!fillB.grow(&region)) {
            // B, complete, is smaller than A, which has grown once more.
            if (!reachesEveryWallEnd(fillA, wallEndCount, wallEnd, inB)) {
                return false;
            }
            region.assign(other);
            return true;
        }
        if (fillB.met()) {
            break;
        }
    }
    return !reachesEveryWallEnd(fillA, wallEndCount, wallEnd, [](int) { return false; }) &&
           2 * region.size() == pieceSize;
}
