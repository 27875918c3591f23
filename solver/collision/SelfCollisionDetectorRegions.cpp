// Region labels of one intersection path: the regions the path cuts off on both sheets, found by
// breadth-first fills that do not cross the path, and the labels A, B and C given to their vertices,
// edges and triangles.
//
// Stages of labelPathRegions (all in this file):
//   side of each piercing edge              labelPathRegions
//   a path that separates its sheets        labelSeparatedSides, fillSideRegion, SideRegion.h
//   a path through a shared mesh vertex     labelSharedVertexRegion
//   labels of the regions found             applyRegionLabel
//   labels across and along the path        growRegion
#include "solver/collision/SelfCollisionDetector.h"

#include "solver/collision/SideRegion.h"

namespace {

constexpr int kGrowAcross = 1;
constexpr int kGrowAlong = 2;
constexpr int kGrowSharedVertex = 3;

// The entries of a path that are intersections, not markers.
template <typename Visit>
void forEachCrossing(const Array<intersection>& entries, int first, int triangleCount, Visit visit) {
    for (int k = first; k < entries.count(); ++k) {
        const intersection& entry = entries.at(k);
        if (isPathCrossing(entry, triangleCount)) {
            visit(entry, k);
        }
    }
}

// Calls visit(n) for every neighbour n of v across an edge that crossable(edge) allows, never a vertex on
// the path.
template <typename Crossable>
auto pathNeighbours(const SelfCollisionDetector& detector, Crossable crossable) {
    return [&detector, crossable](int v, const auto& visit) {
        const Array<int>& incident = detector.vertexRecords[v].edges;
        for (int k = 0; k < incident.count(); ++k) {
            const int edge = incident.at(k);
            const int* ends = &detector.edges[2 * edge];
            const int neighbour = ends[0] == v ? ends[1] : ends[0];
            if (crossable(edge) && !detector.vertexRecords[neighbour].onPath) {
                visit(neighbour);
            }
        }
    };
}

} // namespace

void SelfCollisionDetector::labelPathRegions(int label, int first) {
    for (VertexSet& set : vertexSets) {
        set.clear();
    }
    forEachCrossing(pathEntries, first, triangleCount, [&](const intersection& entry, int k) {
        edgeRecords[entry.edge].side = entrySides.at(k) == 1 ? 1 : -1;
    });
    if (sharedVertexPaths.holdsFromEnd(label)) {
        labelSharedVertexRegion(label, first);
    } else {
        labelSeparatedSides(label, first);
    }
}

void SelfCollisionDetector::labelSeparatedSides(int label, int first) {
    const bool firstSideValid = fillSideRegion(1, first, vertexSets[0], vertexSets[1]);
    const bool secondSideValid = fillSideRegion(-1, first, vertexSets[2], vertexSets[3]);
    if (firstSideValid && secondSideValid) {
        applyRegionLabel(&vertexSets[0], &vertexSets[2], nullptr, label);
    } else if (firstSideValid || secondSideValid) {
        applyRegionLabel(firstSideValid ? &vertexSets[0] : &vertexSets[2], nullptr, nullptr, label);
        growRegion(label, first, kGrowAcross);
    } else {
        growRegion(label, first, kGrowAlong);
    }
}

bool SelfCollisionDetector::fillSideRegion(int side, int first, VertexSet& region, VertexSet& other) {
    // The seed is the lowest edge crossed once by this side's sheet.
    int seedEdge = -1;
    forEachCrossing(pathEntries, first, triangleCount, [&](const intersection& entry, int) {
        const SelfEdgeRecord& record = edgeRecords[entry.edge];
        if (record.side == side && record.pathHits == 1 && (seedEdge < 0 || entry.edge < seedEdge)) {
            seedEdge = entry.edge;
        }
    });
    if (seedEdge < 0) {
        return false;
    }
    // This side's walls: its sheet's edges that cross the path an odd number of times. No vertex of this
    // path is marked: it ran into no shared vertex.
    const auto wall = [&](int edge) {
        const SelfEdgeRecord& record = edgeRecords[edge];
        return record.side == side && record.pathHits % 2 == 1;
    };
    // Wall end i: end i % 2 of the path's entry first + i / 2, when that entry crosses at a wall.
    const auto wallEnd = [&](int i) {
        const intersection& entry = pathEntries.at(first + i / 2);
        return isPathCrossing(entry, triangleCount) && wall(entry.edge) ? edges[2 * entry.edge + i % 2] : -1;
    };
    const int a = edges[2 * seedEdge];
    return fillSmallerSide(region, other, a, edges[2 * seedEdge + 1], pieceSizeOf(a),
                           pathNeighbours(*this, [&](int edge) { return !wall(edge); }),
                           2 * (pathEntries.count() - first), wallEnd);
}

void SelfCollisionDetector::labelSharedVertexRegion(int label, int first) {
    const auto free = [&](int v) { return !vertexRecords[v].onPath; };
    // The seed edge is the lowest crossed an odd number of times that has a vertex off the path.
    int seed = -1;
    forEachCrossing(pathEntries, first, triangleCount, [&](const intersection& entry, int) {
        const int* ends = &edges[2 * entry.edge];
        if (edgeRecords[entry.edge].pathHits % 2 == 1 && (free(ends[0]) || free(ends[1])) &&
            (seed < 0 || entry.edge < seed)) {
            seed = entry.edge;
        }
    });
    if (seed < 0) {
        return;
    }
    const int* seedEnds = &edges[2 * seed];
    const int seedVertex = free(seedEnds[0]) ? seedEnds[0] : seedEnds[1];
    VertexSet& region = vertexSets[0];
    fillRegion(region, seedVertex, [&](int edge) { return edgeRecords[edge].pathHits % 2 == 0; });
    const int filled = region.size();
    const int pieceSize = pieceSizeOf(seedVertex);
    const int sharedCount = pathSharedVertices.count();
    const int w0 = pathSharedVertices.at(0);
    const int w1 = pathSharedVertices.at(1);
    if (sharedCount == 2 && w0 != w1 && filled <= pieceSize - 2) {
        if (pieceSize - filled < filled) {
            const int piece = vertexRecords[seedVertex].piece;
            region.complementWithin([&](int v) { return vertexRecords[v].piece == piece; });
        } else {
            region.insert(w0);
            region.insert(w1);
        }
        applyRegionLabel(nullptr, nullptr, &region, label);
        growRegion(label, first, kGrowAlong);
        growRegion(label, first, kGrowSharedVertex);
        return;
    }
    region.clear();
    for (int k = 0; k < sharedCount; ++k) {
        region.insert(pathSharedVertices.at(k));
    }
    applyRegionLabel(nullptr, nullptr, &region, label);
    growRegion(label, first, kGrowAlong);
}

template <typename Crossable>
void SelfCollisionDetector::fillRegion(VertexSet& region, int seed, Crossable crossable) {
    RegionFill fill(region, pathNeighbours(*this, crossable));
    fill.start(seed);
    while (fill.grow()) {
    }
}

int SelfCollisionDetector::pieceSizeOf(int v) const {
    return pieceSizes.at(vertexRecords[v].piece);
}

void SelfCollisionDetector::applyRegionLabel(const VertexSet* first, const VertexSet* second,
                                             const VertexSet* third, int label) {
    // Every list but a vertex's own gets the label at most once per path, so the order in which the
    // vertices are visited does not change what the lists hold.
    const auto labelSet = [&](const VertexSet* set, Array<int> RegionLabels::*list) {
        if (!set) {
            return;
        }
        for (const int v : set->members()) {
            SelfVertexRecord& vertex = vertexRecords[v];
            (vertex.*list).append(label);
            vertex.intersecting = true;
            for (int k = 0; k < vertex.edges.count(); ++k) {
                const int edge = vertex.edges.at(k);
                appendUnlessLast(edgeRecords[edge].*list, label);
                for (int side = 0; side < 2; ++side) {
                    const int triangle = edgeTriangles[2 * edge + side];
                    if (triangle >= 0) {
                        appendUnlessLast(triangleRecords[triangle].*list, label);
                    }
                }
            }
        }
    };
    labelSet(first, &RegionLabels::labelsA);
    labelSet(second, &RegionLabels::labelsB);
    labelSet(third, &RegionLabels::labelsC);
}

void SelfCollisionDetector::growRegion(int label, int first, int kind) {
    forEachCrossing(pathEntries, first, triangleCount, [&](const intersection& entry, int k) {
        SelfTriangleRecord& triangle = triangleRecords[entry.triangle];
        SelfEdgeRecord& edge = edgeRecords[entry.edge];
        const int* ends = &edges[2 * entry.edge];
        if (kind == kGrowAcross) {
            // Across the path from the one region found.
            if (edge.labelsA.last() == label) {
                appendUnlessLast(triangle.labelsB, label);
            }
            if (triangle.labelsA.last() == label) {
                appendUnlessLast(edge.labelsB, label);
            }
        } else if (kind == kGrowAlong) {
            if (edge.labelsC.last() != label) {
                edge.labelsC.append(label);
                for (int end = 0; end < 2; ++end) {
                    appendUnlessLast(vertexRecords[ends[end]].labelsC, label);
                    vertexRecords[ends[end]].intersecting = true;
                }
            }
            appendUnlessLast(triangle.labelsC, label);
            for (int l = 0; l < 3; ++l) {
                appendUnlessLast(edgeRecords[triangleEdges[3 * entry.triangle + l]].labelsC, label);
            }
        } else {
            // The piercing sheet's vertex on the path takes its entry's side, the pierced triangle the other.
            int vertex = -1;
            for (int end = 1; end >= 0; --end) {
                if (vertexRecords[ends[end]].labelsC.last() == label) {
                    vertex = ends[end];
                }
            }
            if (vertex < 0) {
                return;
            }
            const bool firstSide = entrySides.at(k) == 1;
            SelfVertexRecord& record = vertexRecords[vertex];
            appendUnlessLast(firstSide ? record.labelsA : record.labelsB, label);
            appendUnlessLast(firstSide ? triangle.labelsB : triangle.labelsA, label);
            record.intersecting = true;
        }
    });
}
