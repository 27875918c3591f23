#pragma once

#include <maya/MColor.h>
#include <maya/MPoint.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace wfhost {

class TriangleTree;

// Rows of a compressed table: the items of row r are items[starts[r]] .. items[starts[r + 1] - 1].
struct IndexTable {
    std::vector<int> starts{0};
    std::vector<int> items;

    int rowSize(int row) const { return starts[row + 1] - starts[row]; }
    const int* row(int row) const { return items.data() + starts[row]; }
};

// What the polygons' sides make: the edges and the tables around them.
struct EdgeTopology {
    std::vector<std::array<int, 2>> edges;
    // The edge of the side that leaves each corner (-1 for a side of one vertex).
    std::vector<int> cornerEdges;
    // Faces around each edge and edges at each vertex, in ascending order.
    IndexTable edgeFaces;
    IndexTable vertexEdges;
};

// A polygon mesh as the host keeps it: points, polygons as vertex lists, the edge numbering derived from
// them, one UV set and one colour set. Every vertex is kept in its place, used or not.
//
// Edges are numbered in the order they are first met while walking the polygons in order and each
// polygon's sides from corner i to corner i + 1; an edge keeps the direction in which it was first met.
// A side whose two corners are the same vertex makes no edge.
class PolyMesh {
public:
    // Null (with the reason in `error`) when a polygon has fewer than three corners, the counts do not add
    // up to the corner list or a corner names a vertex that does not exist.
    static std::shared_ptr<PolyMesh> create(std::vector<MPoint> points, std::vector<int> counts,
                                            std::vector<int> connects, std::string& error);

    int numVertices() const { return static_cast<int>(points_.size()); }
    int numPolygons() const { return static_cast<int>(polygons.starts.size()) - 1; }
    // Counted on first ask without numbering the edges: a node that only watches the count for changes
    // never pays for the tables.
    int numEdges() const;
    int numUVs() const { return static_cast<int>(us.size()); }

    // Replaces the UVs; refused when the lists differ in length or drop a UV that a corner uses.
    bool setUVs(const std::vector<float>& u, const std::vector<float>& v);
    // Maps the corners: a count per polygon (0, or its corner count), then a UV id per mapped corner.
    // Refused, changing nothing, when they do not fit the mesh.
    bool assignUVs(const std::vector<int>& uvCounts, const std::vector<int>& uvIds);
    bool uvAssignmentFits(const std::vector<int>& uvCounts, const std::vector<int>& uvIds) const;
    void getAssignedUVs(std::vector<int>& uvCounts, std::vector<int>& uvIds) const;
    // Colours a vertex, making the colour set on first use.
    void setVertexColor(int vertex, const MColor& color);

    // The polygons' vertex lists, corner by corner, and each corner's UV id (-1 where unmapped).
    IndexTable polygons;
    std::vector<int> cornerUVs;
    // Faces around each vertex, in ascending order. Derived on first use, like the edges: a static copy
    // made only to search for closest points never asks.
    const IndexTable& vertexFaces() const;
    // Derived from the polygons on first use, by whichever of the mesh and its copies asks first: many
    // meshes never ask for their edges (a static copy made only to search for closest points), and numbering
    // them costs more than building the mesh.
    const EdgeTopology& edgeTopology() const;

    const std::vector<MPoint>& points() const { return points_; }
    // Moves a vertex; what was built from the points (the closest-point tree) is dropped.
    void setPoint(int vertex, const MPoint& point);
    // The tree over the mesh's triangles that closest-point queries search, built on first use.
    const TriangleTree& triangleTree() const;

    std::vector<float> us;
    std::vector<float> vs;
    // A polygon has UVs when every one of its corners is mapped.
    std::vector<char> polygonHasUVs;

    bool hasColorSet = false;
    std::vector<MColor> vertexColors;
    std::vector<char> vertexHasColor;

private:
    std::vector<MPoint> points_;
    // Copies share the polygons' topology, which no edit after create changes.
    struct SharedTopology {
        std::once_flag facesDerived;
        IndexTable vertexFaces;
        std::once_flag derived;
        EdgeTopology topology;
        std::once_flag counted;
        int count = 0;
    };
    std::shared_ptr<SharedTopology> topology_ = std::make_shared<SharedTopology>();
    mutable std::shared_ptr<const TriangleTree> tree_;
};

} // namespace wfhost
