// The self-contact term: the detector's proximity pairs of the step become repulsion springs of the
// implicit system, each unordered pair once.
//
// Stages of CalcSelfContact (all in this file):
//   empty the pair lists               resetContactLists
//   vertex-triangle walk               addVertexTriangleContacts
//   short springs that tie vertices    listShortSprings
//   edge-edge walk                     addEdgeEdgeContacts
#include "solver/ClothSolver.h"
#include "solver/forces/ElementAssembly.h"
#include "solver/forces/SelfRepulsion.h"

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

RepulsionCoefficients repulsionCoefficients(const ClothSolver& solver, const int (&vertices)[4]) {
    double friction = 0.0;
    for (const int v : vertices) {
        friction += solver.materials.friction[v];
    }
    return {solver.parameters.proximityForce, solver.dampingCoefficient, solver.stiffnessCoefficient,
            0.25 * friction};
}

// Adds kernel(corner positions, coefficients) for the four vertices, unless all four are fully held.
template <typename Kernel>
void addRepulsionTerm(ClothSolver& solver, const int (&vertices)[4], Kernel kernel) {
    if (allHeld(solver, vertices)) {
        return;
    }
    const double* x = solver.positionBuffers[solver.currentBuffer].data();
    const Vector3 corners[4] = {Vector3::at(x, vertices[0]), Vector3::at(x, vertices[1]),
                                Vector3::at(x, vertices[2]), Vector3::at(x, vertices[3])};
    addPairTermShare(solver, vertices, kernel(corners, repulsionCoefficients(solver, vertices)));
}

// Calls visit(element, pairs, k) for every pair k of every element whose switch is on and that has pairs,
// in index order. A full entry array is normal (addBlock grows it); the walk ends only after an entry
// could not be had.
template <typename Record, typename Visit>
void walkPairLists(const ClothSolver& solver, const Record* records, int count,
                   const std::vector<std::uint8_t>& switches, Visit visit) {
    for (int element = 0; element < count && !solver.blockEntryGrowthFailed; ++element) {
        const ProximityPairs& pairs = records[element].pairs;
        if (!switches[element] || !pairs.hasPairs) {
            continue;
        }
        for (int k = 0; k < pairs.partners.count() && !solver.blockEntryGrowthFailed; ++k) {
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
    walkPairLists(*this, detector.triangleRecords.get(), triangleCount, selfCollisionTriangleFlags,
                  [this](int t, const ProximityPairs& pairs, int k) {
                      const int p = pairs.partners.at(k);
                      if (!selfCollisionVertexFlags[p] || !appendIfNew(vertexContactTriangles[p], t)) {
                          return;
                      }
                      const double w[3] = {pairs.weights.at(3 * k), pairs.weights.at(3 * k + 1),
                                           pairs.weights.at(3 * k + 2)};
                      const int state = detector.intersectionStateVertexTriangle(p, t);
                      if (state == 0 || state == 1) {
                          addVertexTriangleContact(p, t, w, pairs.restDistances.at(k), state == 0);
                      }
                  });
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
    walkPairLists(
        *this, detector.edgeRecords.get(), edgeCount, selfCollisionEdgeFlags,
        [this](int e, const ProximityPairs& pairs, int j) {
            const int q = pairs.partners.at(j);
            if (!selfCollisionEdgeFlags[q] || !appendIfNew(edgeContactEdges[e], q) ||
                !appendIfNew(edgeContactEdges[q], e) || tiedByShortSpring(*this, e, q)) {
                return;
            }
            // Stored as t, 1 - t (partner) and s, 1 - s (this edge); each edge's first vertex takes
            // 1 - u.
            const double partnerWeights[2] = {pairs.weights.at(4 * j + 1), pairs.weights.at(4 * j)};
            const double edgeWeights[2] = {pairs.weights.at(4 * j + 3), pairs.weights.at(4 * j + 2)};
            const int state = detector.intersectionStateEdgeEdge(e, q);
            if (state == 0 || state == 1) {
                addEdgeEdgeContact(e, q, partnerWeights, edgeWeights, pairs.restDistances.at(j), state == 0);
            }
        });
}

void ClothSolver::addVertexTriangleContact(int p, int t, const double (&w)[3], double r, bool damped) {
    const int* corner = &triangles[3 * static_cast<std::size_t>(t)];
    addRepulsionTerm(*this, {corner[0], corner[1], corner[2], p},
                     [&](const Vector3(&x)[4], const RepulsionCoefficients& coefficients) {
                         return damped ? vertexFaceRepulsion(x[0], x[1], x[2], w, x[3], r, coefficients)
                                       : vertexFaceRepulsionNoDamping(x[0], x[1], x[2], w, x[3], r,
                                                                      coefficients);
                     });
}

void ClothSolver::addEdgeEdgeContact(int e, int q, const double (&partnerWeights)[2],
                                     const double (&edgeWeights)[2], double r, bool damped) {
    addRepulsionTerm(*this, {edges[2 * q], edges[2 * q + 1], edges[2 * e], edges[2 * e + 1]},
                     [&](const Vector3(&x)[4], const RepulsionCoefficients& coefficients) {
                         return damped ? edgeEdgeRepulsion(x[0], x[1], x[2], x[3], partnerWeights,
                                                           edgeWeights, r, coefficients)
                                       : edgeEdgeRepulsionNoDamping(x[0], x[1], x[2], x[3], partnerWeights,
                                                                    edgeWeights, r, coefficients);
                     });
}
