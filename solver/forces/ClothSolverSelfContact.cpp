// The self-contact term: the detector's proximity pairs of the step become repulsion springs of the
// implicit system, each unordered pair once.
//
// Stages of CalcSelfContact (in this file unless named):
//   vertex-triangle walk: list the springs and add   addVertexTriangleContacts, listVertexTriangleSprings
//     them to the system                             and addRepulsionPairs (ClothSolverRepulsionPairs.cpp)
//   short springs that tie vertices                  listShortSprings
//   edge-edge walk: list the springs and add them    addEdgeEdgeContacts, listEdgeEdgeSprings and
//     to the system                                  addRepulsionPairs
//
// Each walk visits the elements in index order and every pair of an element in list order; the threads list
// the springs of whole elements, so a pair is dropped as a repeat only by what the walk met before it in
// the lists of the elements that can hold it.
#include "solver/ClothSolver.h"

#include <algorithm>

#include "solver/ParallelLoops.h"

namespace {

// Whether the first `count` entries of a list hold `value`.
bool listedAmong(const int* list, int count, int value) {
    return std::find(list, list + count, value) != list + count;
}

// Each list is reset by one iteration: a large cloth's lists are reset on every thread.
void resetLists(Array<unsigned>* lists, int count) {
#pragma omp parallel for schedule(static) if (count >= kMinParallelCount)
    for (int k = 0; k < count; ++k) {
        lists[k].reset();
    }
}

// True when a spring shorter than the thickness ties an end of edge e to an end of edge q.
bool tiedByShortSpring(const ClothSolver& solver, int e, int q) {
    const int* edge = &solver.edges[2 * e];
    const int* partner = &solver.edges[2 * q];
    const auto tied = [&solver](int u, int v) {
        return solver.shortSpringPartners[u].holdsFromEnd(static_cast<unsigned>(v));
    };
    return tied(edge[0], partner[0]) || tied(edge[1], partner[1]) || tied(edge[0], partner[1]) ||
           tied(edge[1], partner[0]);
}

bool allHeld(const ClothSolver& solver, const int (&vertices)[4]) {
    for (const int v : vertices) {
        if (solver.constraintFlag[v] != 1) {
            return false;
        }
    }
    return true;
}

// Lists the spring of a pair in intersection state `state`: damped in state 0, the undamped pull-back
// spring in state 1 (across a path), none in state 2 (along a path) or when all four vertices are held. The
// parts that depend on the system are filled when the springs are added.
void listRepulsionPair(const ClothSolver& solver, RepulsionPairList& springs, const int (&vertices)[4],
                       const double (&weights)[4], double restDistance, bool edgeEdge, int state) {
    if ((state != 0 && state != 1) || allHeld(solver, vertices)) {
        return;
    }
    RepulsionPair& pair = springs.emplace_back();
    std::copy(vertices, vertices + 4, pair.vertices);
    std::copy(weights, weights + 4, pair.weights);
    pair.restDistance = restDistance;
    pair.edgeEdge = edgeEdge;
    pair.damped = state == 0;
}

// A vertex meets a triangle only in the triangle's list: a repeat of it is an earlier entry there.
void listVertexTriangleSprings(const ClothSolver& solver, int t, RepulsionPairList& springs) {
    const ProximityPairs& pairs = solver.detector.triangleRecords[t].pairs;
    if (!solver.selfCollisionTriangleFlags[t] || !pairs.hasPairs) {
        return;
    }
    const int* const partners = pairs.partners.items();
    const int* const corner = &solver.triangles[3 * static_cast<std::size_t>(t)];
    for (int k = 0; k < pairs.partners.count(); ++k) {
        const int p = partners[k];
        if (!solver.selfCollisionVertexFlags[p] || listedAmong(partners, k, p)) {
            continue;
        }
        listRepulsionPair(
            solver, springs, {corner[0], corner[1], corner[2], p},
            {pairs.weights.at(3 * k), pairs.weights.at(3 * k + 1), pairs.weights.at(3 * k + 2), 0.0},
            pairs.restDistances.at(k), false, solver.detector.intersectionStateVertexTriangle(p, t));
    }
}

// Whether the walk met the edges e and q (both switched on) as a pair before entry j of e's list: earlier in
// that list, or anywhere in the list of q when q comes first. An edge paired with itself counts as met.
bool edgePairMetBefore(const ClothSolver& solver, int e, int j, int q) {
    const ProximityPairs& pairs = solver.detector.edgeRecords[e].pairs;
    if (q == e || listedAmong(pairs.partners.items(), j, q)) {
        return true;
    }
    const ProximityPairs& partnerPairs = solver.detector.edgeRecords[q].pairs;
    return q < e && partnerPairs.hasPairs &&
           listedAmong(partnerPairs.partners.items(), partnerPairs.partners.count(), e);
}

void listEdgeEdgeSprings(const ClothSolver& solver, int e, RepulsionPairList& springs) {
    const ProximityPairs& pairs = solver.detector.edgeRecords[e].pairs;
    if (!solver.selfCollisionEdgeFlags[e] || !pairs.hasPairs) {
        return;
    }
    const int* const edges = solver.edges.data();
    for (int j = 0; j < pairs.partners.count(); ++j) {
        const int q = pairs.partners.at(j);
        if (!solver.selfCollisionEdgeFlags[q] || edgePairMetBefore(solver, e, j, q) ||
            tiedByShortSpring(solver, e, q)) {
            continue;
        }
        // Stored as t, 1 - t (partner) and s, 1 - s (this edge); each edge's first vertex takes 1 - u.
        listRepulsionPair(solver, springs, {edges[2 * q], edges[2 * q + 1], edges[2 * e], edges[2 * e + 1]},
                          {pairs.weights.at(4 * j + 1), pairs.weights.at(4 * j), pairs.weights.at(4 * j + 3),
                           pairs.weights.at(4 * j + 2)},
                          pairs.restDistances.at(j), true, solver.detector.intersectionStateEdgeEdge(e, q));
    }
}

} // namespace

bool ClothSolver::selfVertexTriangleEnabled(int v, int t) const {
    return clothRelations.allows(vertexCloth[v], vertexCloth[triangles[3 * t]]);
}

bool ClothSolver::selfEdgeEdgeEnabled(int a, int b) const {
    return clothRelations.allows(vertexCloth[edges[2 * a]], vertexCloth[edges[2 * b]]);
}

void ClothSolver::CalcSelfContact() {
    blockEntryGrowthFailed = false;
    addVertexTriangleContacts();
    listShortSprings();
    addEdgeEdgeContacts();
}

void ClothSolver::addVertexTriangleContacts() {
    addRepulsionPairs(triangleCount, listVertexTriangleSprings);
}

void ClothSolver::listShortSprings() {
    resetLists(shortSpringPartners.get(), vertexCount);
    for (const SpringInput& spring : springs.current) {
        const int a = spring.vertex1;
        const int b = spring.vertex2;
        if (spring.active && a >= 0 && b >= 0 && a < vertexCount && b < vertexCount &&
            spring.restLength < detector.thickness) {
            shortSpringPartners[a].append(static_cast<unsigned>(b));
            shortSpringPartners[b].append(static_cast<unsigned>(a));
        }
    }
}

void ClothSolver::addEdgeEdgeContacts() {
    addRepulsionPairs(edgeCount, listEdgeEdgeSprings);
}
