#pragma once

#include "geometry/MortonOrder.h"

#include <maya/MPoint.h>

#include <array>
#include <vector>

namespace wfhost {

class PolyMesh;

// The best answer so far of a nearest-point search: the nearest point and its polygon, where polygons
// whose distances agree to within `tolerance` count as equally near and the lowest numbered wins.
struct NearestSoFar {
    explicit NearestSoFar(double tieTolerance) : tolerance(tieTolerance) {}

    double tolerance;
    double distance = -1.0;
    MPoint point;
    int polygon = -1;

    bool found() const { return polygon >= 0; }
    void offer(const MPoint& candidate, double candidateDistance, int candidatePolygon);
};

// A bounding-volume tree over a mesh's triangles (those of every polygon with a valid triangulation, in
// object space), for nearest-point queries that give what testing every triangle gives.
class TriangleTree {
public:
    explicit TriangleTree(const PolyMesh& mesh);

    // The nearest point on any triangle and its polygon; of polygons whose distances agree to within
    // 1e-12 of the mesh's size, the lowest numbered. False when the mesh has no triangle.
    bool nearest(const MPoint& target, MPoint& closest, int& polygon) const;

private:
    using Triple = MortonOrder::Triple;
    struct Box {
        Triple low;
        Triple high;
        double distanceTo(const MPoint& p) const;
    };
    struct Triangle {
        std::array<int, 3> corners;
        int polygon;
    };
    struct TreeNode {
        Box box;
        int first = 0; // the node's triangles in `triangles_`, for a leaf
        int count = 0;
        int children[2] = {-1, -1};
    };

    // The build's working lists. Each thread keeps its own between builds (see scratch()).
    struct Scratch {
        std::vector<Triangle> triangles;
        std::vector<Triple> centres;
        MortonOrder order;
    };
    static Scratch& scratch();

    Box boundsOfTriangles(int first, int count) const;
    // How many of the `count` triangles from `first` go to the first child.
    static int splitOf(const MortonOrder& order, int first, int count);
    // Cuts triangles_[first] .. triangles_[first + count - 1], which lie in `order`, down to leaves of at
    // most kLeafSize triangles.
    int build(const MortonOrder& order, int first, int count);

    std::vector<MPoint> points_;
    // In the tree's order, so that a leaf's triangles lie side by side.
    std::vector<Triangle> triangles_;
    std::vector<TreeNode> nodes_;
    double tolerance_ = 0.0;
};

} // namespace wfhost
