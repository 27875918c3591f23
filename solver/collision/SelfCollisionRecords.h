#pragma once

#include <cstdint>

#include "solver/Array.h"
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

struct SelfVertexRecord {
    // Incident edges in edge order.
    Array<int> edges;
    // 1 when the vertex is the vertex of a vertex-triangle proximity pair of the last test. Several threads
    // may set it at once, only ever to 1, by relaxed atomic byte stores.
    std::uint8_t inProximity = 0;
    // Connected piece, numbered from 1; -1 for a vertex of no edge.
    int piece = -1;
    // Written only by the collision handler, in its own grid.
    CellRange cellRange{};
};

struct SelfEdgeRecord {
    // Partner edges of higher index; weights t, 1 - t, s, 1 - s per partner, s on this edge.
    ProximityPairs pairs;
    CellRange cellRange{};
};

struct SelfTriangleRecord {
    // Near vertices; the barycentric weights of the triangle's three corners per partner.
    ProximityPairs pairs;
    CellRange cellRange{};
};
