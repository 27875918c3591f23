#pragma once

#include "solver/forces/ElementShare.h"

// One repulsion spring the self-contact walks accepted: its four vertices in the kernel's corner order,
// (a, b, c, p) for a vertex and a triangle, (a, b, c, d) for a partner edge and an edge, and what the kernel
// needs besides their positions. The walks list these in their order; the kernels then run in parallel and
// every sum the springs share is added in that same order, so the system is the same on any number of
// threads. Trivial, so that a list sized for a parallel fill is not written first.
struct RepulsionPair {
    // Where a pair block goes when it has no static entry: a dynamic entry of the spring's own, or the
    // diagonal block of a pair whose two vertices coincide.
    static constexpr int kDynamicBlock = -1;
    static constexpr int kDiagonalBlock = -2;

    int vertices[4];
    // The triangle's weights w0, w1, w2 (the fourth unused), or the partner edge's two weights followed by
    // the edge's two.
    double weights[4];
    double restDistance;
    bool edgeEdge;
    // False for a pair that lies across an intersection path: the undamped pull-back spring.
    bool damped;
    // Filled when the springs are added: each pair block's static entry or one of the kinds above, in the
    // share's pair order, and the first of the spring's dynamic slots, counted from its chunk's first.
    int blockTargets[ElementShare<4>::kPairCount];
    int firstDynamicSlot;
};
