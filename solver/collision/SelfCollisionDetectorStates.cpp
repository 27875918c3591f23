// The intersection states of candidate pairs, read from the region labels of the last analysis: what the
// self-contact term and the continuous tests do with a pair of elements that a path lies between.
#include "solver/collision/SelfCollisionDetector.h"

namespace {

// One element in region A and the other in region B of some path, either way round.
bool acrossOnePath(const RegionLabels& first, const RegionLabels& second) {
    return labelsMeet(first.labelsA, second.labelsB) || labelsMeet(first.labelsB, second.labelsA);
}

bool holdsLabel(const Array<int>& labels, int label) {
    return labels.holdsFromEnd(label);
}

} // namespace

int SelfCollisionDetector::intersectionStateVertexTriangle(int v, int t) const {
    // Labels exist only after a path was traced.
    if (!selfRecovery || pathCount == 0 || v < 0 || v >= vertexCount || t < 0 || t >= triangleCount) {
        return 0;
    }
    const SelfVertexRecord& vertex = vertexRecords[v];
    const SelfTriangleRecord& triangle = triangleRecords[t];
    if (acrossOnePath(vertex, triangle)) {
        return 1;
    }
    if (labelsMeet(vertex.labelsC, triangle.labelsC)) {
        return 2;
    }
    const int* sides = &triangleEdges[3 * t];
    for (int l = 0; l < 3; ++l) {
        for (int s = 0; s < 2; ++s) {
            const int m = edgeTriangles[2 * sides[l] + s];
            if (m >= 0 && m != t && acrossOnePath(vertex, triangleRecords[m])) {
                return 2;
            }
        }
    }
    const int* corners = &triangles[3 * t];
    for (int c = 0; c < 3; ++c) {
        for (const int m : (*vertexTriangles)[v]) {
            if (acrossOnePath(vertexRecords[corners[c]], triangleRecords[m])) {
                return 2;
            }
        }
    }
    for (int l = 0; l < 3; ++l) {
        for (int k = 0; k < vertex.edges.count(); ++k) {
            if (intersectionStateEdgeEdge(sides[l], vertex.edges.at(k)) != 0) {
                return 2;
            }
        }
    }
    return 0;
}

int SelfCollisionDetector::intersectionStateEdgeEdge(int e, int g) const {
    if (!selfRecovery || pathCount == 0 || e < 0 || e >= edgeCount || g < 0 || g >= edgeCount) {
        return 0;
    }
    const SelfEdgeRecord& edge = edgeRecords[e];
    const SelfEdgeRecord& partner = edgeRecords[g];
    const int* ends = &edges[2 * e];
    const int* partnerEnds = &edges[2 * g];
    // State 1 needs both edges wholly inside the two opposite regions of the path they lie across.
    const auto stateAcross = [&](int label, Array<int> RegionLabels::*edgeRegion,
                                 Array<int> RegionLabels::*partnerRegion) {
        const bool wholly = holdsLabel(vertexRecords[ends[0]].*edgeRegion, label) &&
                            holdsLabel(vertexRecords[ends[1]].*edgeRegion, label) &&
                            holdsLabel(vertexRecords[partnerEnds[0]].*partnerRegion, label) &&
                            holdsLabel(vertexRecords[partnerEnds[1]].*partnerRegion, label);
        return wholly ? 1 : 2;
    };
    const int aToB = firstSharedLabel(edge.labelsA, partner.labelsB);
    if (aToB >= 0) {
        return stateAcross(aToB, &RegionLabels::labelsA, &RegionLabels::labelsB);
    }
    const int bToA = firstSharedLabel(edge.labelsB, partner.labelsA);
    if (bToA >= 0) {
        return stateAcross(bToA, &RegionLabels::labelsB, &RegionLabels::labelsA);
    }
    return labelsMeet(edge.labelsC, partner.labelsC) ? 2 : 0;
}
