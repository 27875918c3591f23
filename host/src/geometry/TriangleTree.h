#pragma once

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
    struct Box {
        MPoint low;
        MPoint high;
        double distanceTo(const MPoint& p) const;
    };
    struct Triangle {
        std::array<int, 3> corners;
        int polygon;
        // Found once, so that each level of the build reads three numbers per triangle, not nine.
        Box box;
        std::array<double, 3> centre; // three times the centroid
    };
    struct TreeNode {
        Box box;
        int first = 0; // the node's triangles in `order_`, for a leaf
        int count = 0;
        int children[2] = {-1, -1};
    };

    int build(int first, int count);
    Box boxOf(int first, int count) const;

    std::vector<MPoint> points_;
    std::vector<Triangle> triangles_;
    std::vector<int> order_;
    std::vector<TreeNode> nodes_;
    double tolerance_ = 0.0;
};

} // namespace wfhost
