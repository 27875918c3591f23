#pragma once

#include <cstdint>

#include "solver/Array.h"
#include "solver/collision/Intersection.h"
#include "solver/collision/RegionLabels.h"
#include "solver/collision/UniformGrid.h"

// The proximity pairs an element heads in one step: partner k with its weights (`weightsPerPair` of
// them) and its rest distance. The three lists stay aligned: a pair of which any part cannot be stored is
// dropped whole.
struct ProximityPairs {
    Array<int> partners;
    Array<double> weights;
    Array<double> restDistances;
    bool hasPairs = false;

    void reset() {
        partners.reset();
        weights.reset();
        restDistances.reset();
        hasPairs = false;
    }

    // Returns false when the pair was dropped for want of memory.
    template <int WeightCount>
    bool append(int partner, const double (&pairWeights)[WeightCount], double rest) {
        const int pairCount = partners.count();
        const int weightCount = weights.count();
        bool stored = partners.append(partner) && restDistances.append(rest);
        for (int k = 0; stored && k < WeightCount; ++k) {
            stored = weights.append(pairWeights[k]);
        }
        if (!stored) {
            partners.truncate(pairCount);
            restDistances.truncate(pairCount);
            weights.truncate(weightCount);
            return false;
        }
        hasPairs = true;
        return true;
    }
};

struct SelfVertexRecord : RegionLabels {
    // Incident edges in edge order.
    Array<int> edges;
    // The current intersection path ran into this vertex.
    bool onPath = false;
    // The vertex received a region label in the last intersection analysis.
    bool intersecting = false;
    // 1 when the vertex is the vertex of a vertex-triangle proximity pair of the last test. Several threads
    // may set it at once, only ever to 1, by relaxed atomic byte stores.
    std::uint8_t inProximity = 0;
    // Connected piece, numbered from 1; -1 for a vertex of no edge.
    int piece = -1;
    // Written only by the collision handler, in its own grid.
    CellRange cellRange{};
};

struct SelfEdgeRecord : RegionLabels {
    // Partner edges of higher index; weights t, 1 - t, s, 1 - s per partner, s on this edge.
    ProximityPairs pairs;
    // Entries of the current intersection path whose piercing edge this is, and the side (+1 or -1) of
    // the last of them, 0 when the path does not cross the edge.
    int pathHits = 0;
    int side = 0;
    CellRange cellRange{};
};

struct SelfTriangleRecord : RegionLabels {
    // Near vertices; the barycentric weights of the triangle's three corners per partner.
    ProximityPairs pairs;
    CellRange cellRange{};
    // The edges found piercing this triangle in this step, staged here by the parallel search.
    Array<intersection> intersections;
};
