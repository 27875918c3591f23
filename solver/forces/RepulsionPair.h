#pragma once

// One repulsion spring the self-contact walks accepted: its four vertices in the kernel's corner order,
// (a, b, c, p) for a vertex and a triangle, (a, b, c, d) for a partner edge and an edge, and what the kernel
// needs besides their positions. The walks list these in their order; the kernels then run in parallel and
// the shares are added in that same order, so the system's sums are the same on any number of threads.
struct RepulsionPair {
    int vertices[4];
    // The triangle's weights w0, w1, w2 (the fourth unused), or the partner edge's two weights followed by
    // the edge's two.
    double weights[4];
    double restDistance;
    bool edgeEdge;
    // False for a pair that lies across an intersection path: the undamped pull-back spring.
    bool damped;
};
