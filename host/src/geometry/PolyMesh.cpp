// The host's polygon mesh: the checks at creation, the tables derived from its polygons, UVs and colours.
#include "geometry/PolyMesh.h"

#include "geometry/TriangleTree.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <numeric>

namespace wfhost {

namespace {

// Builds a table from (row, item) pairs met in ascending item order, so every row comes out ascending.
IndexTable groupByRow(int rows, const std::vector<std::pair<int, int>>& pairs) {
    // Counts are kept one slot late, so that the running sum leaves starts[r] at the first item of
    // row r and the last entry at the total. With 3 rows, the pairs (0, 5), (2, 6), (0, 7) give
    // starts 0, 2, 2, 3 and items 5, 7, 6.
    IndexTable table;
    table.starts.assign(rows + 1, 0);
    for (const auto& [row, item] : pairs) {
        ++table.starts[row + 1];
    }
    for (int r = 0; r < rows; ++r) {
        table.starts[r + 1] += table.starts[r];
    }
    table.items.resize(pairs.size());
    // The write positions are a copy, because starts must still mark the row beginnings
    // afterwards.
    std::vector<int> fill(table.starts.begin(), table.starts.end() - 1);
    for (const auto& [row, item] : pairs) {
        table.items[fill[row]++] = item;
    }
    return table;
}

// For every side of every polygon (a corner and the next, indexed by the first corner), the first corner
// whose side joins the same two vertices, or -1 for a side of one vertex. Sides are bucketed by their lower
// vertex and sorted within a bucket, which stays linear for the few sides a vertex has.
std::vector<int> firstSideOfEachEdge(const PolyMesh& mesh) {
    const std::vector<int>& corners = mesh.polygons.items;
    std::vector<int> next(corners.size());
    for (int polygon = 0; polygon < mesh.numPolygons(); ++polygon) {
        const int first = mesh.polygons.starts[polygon];
        const int end = mesh.polygons.starts[polygon + 1];
        for (int corner = first; corner < end; ++corner) {
            // The last corner's side closes the polygon back to its first corner.
            next[corner] = corner + 1 < end ? corner + 1 : first;
        }
    }
    std::vector<std::pair<int, int>> sidesByLowerVertex;
    sidesByLowerVertex.reserve(corners.size());
    for (int corner = 0; corner < static_cast<int>(corners.size()); ++corner) {
        const int a = corners[corner];
        const int b = corners[next[corner]];
        if (a != b) {
            sidesByLowerVertex.emplace_back(std::min(a, b), corner);
        }
    }
    const IndexTable buckets = groupByRow(mesh.numVertices(), sidesByLowerVertex);
    const auto upper = [&](int corner) { return std::max(corners[corner], corners[next[corner]]); };
    std::vector<int> firstSide(corners.size(), -1);
    std::vector<int> bucket;
    for (int vertex = 0; vertex < mesh.numVertices(); ++vertex) {
        bucket.assign(buckets.row(vertex), buckets.row(vertex) + buckets.rowSize(vertex));
        // Sides with the same upper vertex become neighbours, and the tie on corner number puts
        // the lowest corner first in each run.
        std::sort(bucket.begin(), bucket.end(),
                  [&](int c, int d) { return upper(c) < upper(d) || (upper(c) == upper(d) && c < d); });
        for (std::size_t i = 0; i < bucket.size(); ++i) {
            const bool opensRun = i == 0 || upper(bucket[i]) != upper(bucket[i - 1]);
            // The side before in the run already holds the run's first corner, so copying from it
            // passes that corner along.
            firstSide[bucket[i]] = opensRun ? bucket[i] : firstSide[bucket[i - 1]];
        }
    }
    return firstSide;
}

// The number of edges that numbering would give: each side is listed at its lower vertex, by a counting
// sort, and each of a vertex's distinct upper vertices makes one edge.
int countEdges(const PolyMesh& mesh) {
    const std::vector<int>& corners = mesh.polygons.items;
    // Used twice, first to size each vertex's list and then to fill it. Both passes must visit the
    // same sides, or the fill would run past its rows.
    const auto forEachSide = [&](const auto& visit) {
        for (int polygon = 0; polygon < mesh.numPolygons(); ++polygon) {
            const int first = mesh.polygons.starts[polygon];
            const int end = mesh.polygons.starts[polygon + 1];
            for (int corner = first; corner < end; ++corner) {
                const int a = corners[corner];
                const int b = corners[corner + 1 < end ? corner + 1 : first];
                if (a != b) {
                    visit(std::min(a, b), std::max(a, b));
                }
            }
        }
    };
    std::vector<int> starts(mesh.numVertices() + 1, 0);
    forEachSide([&](int lower, int) { ++starts[lower + 1]; });
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<int> uppers(starts.back());
    std::vector<int> fill(starts.begin(), starts.end() - 1);
    forEachSide([&](int lower, int upper) { uppers[fill[lower]++] = upper; });
    // Holds, for each upper vertex, the lower vertex it was last counted for, so nothing needs
    // clearing between vertices. If vertex 0 lists uppers 1, 3, 1, the second 1 is already stamped
    // with 0 and two edges are counted.
    std::vector<int> countedAt(mesh.numVertices(), -1);
    int count = 0;
    for (int vertex = 0; vertex < mesh.numVertices(); ++vertex) {
        for (int side = starts[vertex]; side < starts[vertex + 1]; ++side) {
            if (countedAt[uppers[side]] != vertex) {
                countedAt[uppers[side]] = vertex;
                ++count;
            }
        }
    }
    // This must equal the number of edges deriveEdges makes. Both leave out sides of one vertex
    // and merge sides by their two vertices, whatever their direction.
    return count;
}

// Edges are numbered in the order their first sides are met. Triangles 0, 1, 2 and 2, 1, 3 give
// cornerEdges 0, 1, 2, 1, 3, 4: the fourth corner's side 2-1 reuses edge 1, and there are five
// edges.
EdgeTopology deriveEdges(const PolyMesh& mesh) {
    const std::vector<int> firstSide = firstSideOfEachEdge(mesh);
    std::vector<std::pair<int, int>> edgeFacePairs;
    std::vector<int> lastFace;
    EdgeTopology topology;
    topology.cornerEdges.assign(mesh.polygons.items.size(), -1);
    for (int polygon = 0; polygon < mesh.numPolygons(); ++polygon) {
        const int first = mesh.polygons.starts[polygon];
        const int end = mesh.polygons.starts[polygon + 1];
        for (int corner = first; corner < end; ++corner) {
            if (firstSide[corner] < 0) {
                continue;
            }
            if (firstSide[corner] == corner) {
                const int next = corner + 1 < end ? corner + 1 : first;
                // The edge keeps the direction of its first side; later polygons may run along it
                // the other way.
                topology.edges.push_back({mesh.polygons.items[corner], mesh.polygons.items[next]});
                lastFace.push_back(-1);
            }
            // An edge's first side is its lowest corner, and corners are visited in ascending
            // order, so its number is already stored when a later side asks for it.
            const int edge = firstSide[corner] == corner ? static_cast<int>(topology.edges.size()) - 1
                                                         : topology.cornerEdges[firstSide[corner]];
            topology.cornerEdges[corner] = edge;
            // A polygon that runs along one edge twice is still one face of it.
            if (lastFace[edge] != polygon) {
                // Remembering one polygon per edge is enough, because all corners of a polygon are
                // visited before the next polygon's. Pairs are added in polygon order, as
                // groupByRow expects.
                lastFace[edge] = polygon;
                edgeFacePairs.emplace_back(edge, polygon);
            }
        }
    }
    const auto edgeCount = static_cast<int>(topology.edges.size());
    topology.edgeFaces = groupByRow(edgeCount, edgeFacePairs);
    std::vector<std::pair<int, int>> vertexEdgePairs;
    vertexEdgePairs.reserve(2 * topology.edges.size());
    for (int edge = 0; edge < edgeCount; ++edge) {
        // The two ends differ, since sides of one vertex made no edge, so no edge appears twice in
        // a vertex's row.
        vertexEdgePairs.emplace_back(topology.edges[edge][0], edge);
        vertexEdgePairs.emplace_back(topology.edges[edge][1], edge);
    }
    topology.vertexEdges = groupByRow(mesh.numVertices(), vertexEdgePairs);
    return topology;
}

IndexTable deriveVertexFaces(const PolyMesh& mesh) {
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(mesh.polygons.items.size());
    std::vector<int> vertices;
    for (int polygon = 0; polygon < mesh.numPolygons(); ++polygon) {
        const int* corners = mesh.polygons.row(polygon);
        vertices.assign(corners, corners + mesh.polygons.rowSize(polygon));
        std::sort(vertices.begin(), vertices.end());
        // A polygon that repeats a vertex is listed once for it, so a sum over a vertex's faces,
        // such as vertexNormal, does not count it twice.
        vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());
        for (const int vertex : vertices) {
            pairs.emplace_back(vertex, polygon);
        }
    }
    return groupByRow(mesh.numVertices(), pairs);
}

} // namespace

std::shared_ptr<PolyMesh> PolyMesh::create(std::vector<MPoint> points, std::vector<int> counts,
                                           std::vector<int> connects, std::string& error) {
    std::size_t total = 0;
    for (const int count : counts) {
        // Rejecting small counts before adding also keeps a negative count from wrapping in the
        // unsigned total.
        if (count < 3) {
            error = "a polygon has fewer than three vertices";
            return nullptr;
        }
        total += static_cast<std::size_t>(count);
    }
    if (total != connects.size()) {
        error = "the polygon counts do not match the vertex list";
        return nullptr;
    }
    const auto vertexCount = static_cast<long long>(points.size());
    // Later code indexes points and per-vertex tables by these ids without checking them.
    if (std::any_of(connects.begin(), connects.end(),
                    [&](int vertex) { return vertex < 0 || vertex >= vertexCount; })) {
        error = "a polygon names a vertex that does not exist";
        return nullptr;
    }
    auto mesh = std::make_shared<PolyMesh>();
    for (MPoint& point : points) {
        // Dividing out w here lets the rest of the code use x, y and z directly.
        point.cartesianize();
    }
    mesh->points_ = std::move(points);
    mesh->polygons.starts.reserve(counts.size() + 1);
    for (const int count : counts) {
        // Each start is the one before plus the polygon's count, so counts 3 and 4 extend a
        // leading 0 to 0, 3, 7.
        mesh->polygons.starts.push_back(mesh->polygons.starts.back() + count);
    }
    mesh->polygons.items = std::move(connects);
    // Until UVs are assigned, -1 marks a corner without one.
    mesh->cornerUVs.assign(mesh->polygons.items.size(), -1);
    mesh->polygonHasUVs.assign(counts.size(), 0);
    return mesh;
}

void PolyMesh::setPoint(int vertex, const MPoint& point) {
    points_[vertex] = point;
    // The tree is built from positions, so a move makes it stale and the next query builds it
    // anew. Edges and vertex faces depend on the polygons alone and are kept. References from
    // triangleTree() must not be held across this call.
    tree_.reset();
}

const IndexTable& PolyMesh::vertexFaces() const {
    // Meshes are shared between data objects, and a query may come from any thread.
    std::call_once(topology_->facesDerived, [this] { topology_->vertexFaces = deriveVertexFaces(*this); });
    return topology_->vertexFaces;
}

const EdgeTopology& PolyMesh::edgeTopology() const {
    // Meshes are shared between data objects, and a query may come from any thread.
    std::call_once(topology_->derived, [this] { topology_->topology = deriveEdges(*this); });
    return topology_->topology;
}

int PolyMesh::numEdges() const {
    // The count has its own once flag, so asking for the number of edges does not build the full
    // edge tables.
    std::call_once(topology_->counted, [this] { topology_->count = countEdges(*this); });
    return topology_->count;
}

const TriangleTree& PolyMesh::triangleTree() const {
    // Meshes are shared between data objects, and a query may come from any thread.
    static std::mutex building;
    // One lock serves all meshes, so trees of different meshes are built one at a time. Unlike a
    // once flag, the test under the lock lets the tree be built again after setPoint drops it.
    const std::lock_guard<std::mutex> lock(building);
    if (!tree_) {
        tree_ = std::make_shared<const TriangleTree>(*this);
    }
    return *tree_;
}

bool PolyMesh::setUVs(const std::vector<float>& u, const std::vector<float>& v) {
    // The highest UV id that a corner uses, or -1 when none is assigned. The new lists must reach
    // past it: if 5 is in use, at least 6 UVs are needed, while an unassigned mesh accepts empty
    // lists.
    const int used =
        std::accumulate(cornerUVs.begin(), cornerUVs.end(), -1, [](int a, int b) { return std::max(a, b); });
    if (u.size() != v.size() || static_cast<long long>(u.size()) <= used) {
        return false;
    }
    us = u;
    vs = v;
    return true;
}

bool PolyMesh::uvAssignmentFits(const std::vector<int>& uvCounts, const std::vector<int>& uvIds) const {
    if (uvCounts.size() != static_cast<std::size_t>(numPolygons())) {
        return false;
    }
    std::size_t total = 0;
    for (int polygon = 0; polygon < numPolygons(); ++polygon) {
        const int count = uvCounts[polygon];
        // A polygon is mapped on all its corners or on none. This also turns away negative counts
        // before the cast below.
        if (count != 0 && count != polygons.rowSize(polygon)) {
            return false;
        }
        total += static_cast<std::size_t>(count);
    }
    return total == uvIds.size() &&
           std::all_of(uvIds.begin(), uvIds.end(), [&](int id) { return id >= 0 && id < numUVs(); });
}

bool PolyMesh::assignUVs(const std::vector<int>& uvCounts, const std::vector<int>& uvIds) {
    // Everything is checked before the first write, so a refused assignment leaves the old one
    // whole.
    if (!uvAssignmentFits(uvCounts, uvIds)) {
        return false;
    }
    std::size_t next = 0;
    for (int polygon = 0; polygon < numPolygons(); ++polygon) {
        const bool mapped = uvCounts[polygon] != 0;
        polygonHasUVs[polygon] = mapped;
        for (int corner = polygons.starts[polygon]; corner < polygons.starts[polygon + 1]; ++corner) {
            // Only mapped corners use up an id. For polygons of 3 and 4 corners with counts 0 and
            // 4, corners 0 to 2 get -1 and corners 3 to 6 get the four ids in order.
            cornerUVs[corner] = mapped ? uvIds[next++] : -1;
        }
    }
    return true;
}

// Gives the lists in the form assignUVs takes: a count of 0 for an unmapped polygon, which adds no
// ids.
void PolyMesh::getAssignedUVs(std::vector<int>& uvCounts, std::vector<int>& uvIds) const {
    uvCounts.clear();
    uvIds.clear();
    for (int polygon = 0; polygon < numPolygons(); ++polygon) {
        const bool mapped = polygonHasUVs[polygon] != 0;
        uvCounts.push_back(mapped ? polygons.rowSize(polygon) : 0);
        for (int corner = polygons.starts[polygon]; mapped && corner < polygons.starts[polygon + 1];
             ++corner) {
            uvIds.push_back(cornerUVs[corner]);
        }
    }
}

void PolyMesh::setVertexColor(int vertex, const MColor& color) {
    // The colour tables are made on first use, sized to the vertices. The separate flags tell a
    // vertex that was given a colour from one that merely holds the default.
    if (!hasColorSet) {
        hasColorSet = true;
        vertexColors.assign(numVertices(), MColor());
        vertexHasColor.assign(numVertices(), 0);
    }
    vertexColors[vertex] = color;
    vertexHasColor[vertex] = 1;
}

} // namespace wfhost
