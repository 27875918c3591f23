// The self-contact term: the detector's proximity pairs of the step become repulsion springs of the
// implicit system, each unordered pair once.
//
// Stages of CalcSelfContact (in this file unless named):
//   empty the pair lists                           CalcSelfContact
//   vertex-triangle walk: list the springs         addVertexTriangleContacts
//   short springs that tie vertices                listShortSprings
//   edge-edge walk: list the springs               addEdgeEdgeContacts
//   after each walk: the springs into the system   addRepulsionPairs, ClothSolverRepulsionPairs.cpp
#include "solver/ClothSolver.h"

namespace {

// Appends `value` unless the list holds it; false when it was already there. A failed append still lets
// the caller handle the pair.
bool appendIfNew(Array<unsigned>& list, int value) {
    if (list.holdsFromEnd(static_cast<unsigned>(value))) {
        return false;
    }
    list.append(static_cast<unsigned>(value));
    return true;
}

void resetLists(Array<unsigned>* lists, int count) {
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
// spring in state 1 (across a path), none in state 2 (along a path) or when all four vertices are held.
void listRepulsionPair(ClothSolver& solver, RepulsionPair pair, int state) {
    pair.damped = state == 0;
    if ((state == 0 || state == 1) && !allHeld(solver, pair.vertices)) {
        solver.repulsionPairs.push_back(pair);
    }
}

// Calls visit(element, pairs, k) for every pair k of every element whose switch is on and that has pairs,
// in index order.
template <typename Record, typename Visit>
void walkPairLists(const Record* records, int count, const std::vector<std::uint8_t>& switches, Visit visit) {
    for (int element = 0; element < count; ++element) {
        const ProximityPairs& pairs = records[element].pairs;
        if (!switches[element] || !pairs.hasPairs) {
            continue;
        }
        for (int k = 0; k < pairs.partners.count(); ++k) {
            visit(element, pairs, k);
        }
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
    resetLists(vertexContactTriangles.get(), vertexCount);
    resetLists(edgeContactEdges.get(), edgeCount);
    blockEntryGrowthFailed = false;
    addVertexTriangleContacts();
    listShortSprings();
    addEdgeEdgeContacts();
}

void ClothSolver::addVertexTriangleContacts() {
    repulsionPairs.clear();
    walkPairLists(detector.triangleRecords.get(), triangleCount, selfCollisionTriangleFlags,
                  [this](int t, const ProximityPairs& pairs, int k) {
                      const int p = pairs.partners.at(k);
                      if (!selfCollisionVertexFlags[p] || !appendIfNew(vertexContactTriangles[p], t)) {
                          return;
                      }
                      const int* corner = &triangles[3 * static_cast<std::size_t>(t)];
                      listRepulsionPair(*this,
                                        {{corner[0], corner[1], corner[2], p},
                                         {pairs.weights.at(3 * k), pairs.weights.at(3 * k + 1),
                                          pairs.weights.at(3 * k + 2), 0.0},
                                         pairs.restDistances.at(k),
                                         false,
                                         false},
                                        detector.intersectionStateVertexTriangle(p, t));
                  });
    addRepulsionPairs();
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
    repulsionPairs.clear();
    if (blockEntryGrowthFailed) {
        return;
    }
    walkPairLists(detector.edgeRecords.get(), edgeCount, selfCollisionEdgeFlags,
                  [this](int e, const ProximityPairs& pairs, int j) {
                      const int q = pairs.partners.at(j);
                      if (!selfCollisionEdgeFlags[q] || !appendIfNew(edgeContactEdges[e], q) ||
                          !appendIfNew(edgeContactEdges[q], e) || tiedByShortSpring(*this, e, q)) {
                          return;
                      }
                      // Stored as t, 1 - t (partner) and s, 1 - s (this edge); each edge's first vertex takes
                      // 1 - u.
                      listRepulsionPair(*this,
                                        {{edges[2 * q], edges[2 * q + 1], edges[2 * e], edges[2 * e + 1]},
                                         {pairs.weights.at(4 * j + 1), pairs.weights.at(4 * j),
                                          pairs.weights.at(4 * j + 3), pairs.weights.at(4 * j + 2)},
                                         pairs.restDistances.at(j),
                                         true,
                                         false},
                                        detector.intersectionStateEdgeEdge(e, q));
                  });
    addRepulsionPairs();
}
