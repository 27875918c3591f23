#include "geometry/TriangleTree.h"

#include "geometry/MeshTriangles.h"
#include "geometry/PolyMesh.h"

#include <algorithm>
#include <cmath>

namespace wfhost {

namespace {

constexpr int kLeafSize = 4;

bool isFinite(const MPoint& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

double along(const MPoint& point, unsigned axis) {
    return axis == 0 ? point.x : (axis == 1 ? point.y : point.z);
}

} // namespace

void NearestSoFar::offer(const MPoint& candidate, double candidateDistance, int candidatePolygon) {
    if (!std::isfinite(candidateDistance)) {
        return; // a triangle with a corner at infinity or not a number is nowhere
    }
    const bool nearer = candidateDistance < distance - tolerance;
    const bool tieToLower = candidateDistance <= distance + tolerance && candidatePolygon < polygon;
    if (!found() || nearer || tieToLower) {
        distance = found() && !nearer ? std::min(distance, candidateDistance) : candidateDistance;
        point = candidate;
        polygon = candidatePolygon;
    }
}

double TriangleTree::Box::distanceTo(const MPoint& p) const {
    double sum = 0.0;
    for (unsigned axis = 0; axis < 3; ++axis) {
        const double outside =
            std::max({along(low, axis) - along(p, axis), 0.0, along(p, axis) - along(high, axis)});
        sum += outside * outside;
    }
    return std::sqrt(sum);
}

TriangleTree::TriangleTree(const PolyMesh& mesh) : points_(mesh.points()) {
    triangles_.reserve(static_cast<std::size_t>(mesh.numPolygons()));
    for (int polygon = 0; polygon < mesh.numPolygons(); ++polygon) {
        forEachTriangle(mesh, polygon, [&](int a, int b, int c) {
            // Corners that are not finite numbers would leave the tree without an order.
            if (isFinite(points_[a]) && isFinite(points_[b]) && isFinite(points_[c])) {
                const MPoint& pa = points_[a];
                const MPoint& pb = points_[b];
                const MPoint& pc = points_[c];
                const Box box{MPoint(std::min({pa.x, pb.x, pc.x}), std::min({pa.y, pb.y, pc.y}),
                                     std::min({pa.z, pb.z, pc.z})),
                              MPoint(std::max({pa.x, pb.x, pc.x}), std::max({pa.y, pb.y, pc.y}),
                                     std::max({pa.z, pb.z, pc.z}))};
                triangles_.push_back(
                    {{a, b, c}, polygon, box, {pa.x + pb.x + pc.x, pa.y + pb.y + pc.y, pa.z + pb.z + pc.z}});
            }
        });
    }
    order_.resize(triangles_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) {
        order_[i] = static_cast<int>(i);
    }
    if (!triangles_.empty()) {
        // Median splits leave between kLeafSize / 2 and kLeafSize triangles in a leaf.
        nodes_.reserve(4 * triangles_.size() / kLeafSize + 2);
        build(0, static_cast<int>(triangles_.size()));
        tolerance_ = 1e-12 * nodes_.front().box.high.distanceTo(nodes_.front().box.low);
    }
}

TriangleTree::Box TriangleTree::boxOf(int first, int count) const {
    Box box = triangles_[order_[first]].box;
    for (int i = first + 1; i < first + count; ++i) {
        const Box& next = triangles_[order_[i]].box;
        box.low = MPoint(std::min(box.low.x, next.low.x), std::min(box.low.y, next.low.y),
                         std::min(box.low.z, next.low.z));
        box.high = MPoint(std::max(box.high.x, next.high.x), std::max(box.high.y, next.high.y),
                          std::max(box.high.z, next.high.z));
    }
    return box;
}

int TriangleTree::build(int first, int count) {
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back({boxOf(first, count), first, count, {-1, -1}});
    if (count <= kLeafSize) {
        return index;
    }
    // Split at the median of the triangles' centres along the box's longest side.
    const Box& box = nodes_[index].box;
    const MVector extent = box.high - box.low;
    const unsigned axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    const auto centre = [&](int triangle) { return triangles_[triangle].centre[axis]; };
    const auto begin = order_.begin() + first;
    std::nth_element(begin, begin + count / 2, begin + count, [&](int a, int b) {
        const double ca = centre(a);
        const double cb = centre(b);
        return ca < cb || (ca == cb && a < b);
    });
    const int left = build(first, count / 2);
    const int right = build(first + count / 2, count - count / 2);
    nodes_[index].children[0] = left;
    nodes_[index].children[1] = right;
    return index;
}

bool TriangleTree::nearest(const MPoint& target, MPoint& closest, int& polygon) const {
    NearestSoFar best(tolerance_);
    std::vector<int> stack;
    if (!nodes_.empty()) {
        stack.push_back(0);
    }
    while (!stack.empty()) {
        const TreeNode& node = nodes_[stack.back()];
        stack.pop_back();
        if (best.found() && node.box.distanceTo(target) > best.distance + tolerance_) {
            continue;
        }
        if (node.children[0] < 0) {
            for (int i = node.first; i < node.first + node.count; ++i) {
                const Triangle& triangle = triangles_[order_[i]];
                const MPoint candidate =
                    closestPointOnTriangle(target, points_[triangle.corners[0]], points_[triangle.corners[1]],
                                           points_[triangle.corners[2]]);
                best.offer(candidate, candidate.distanceTo(target), triangle.polygon);
            }
            continue;
        }
        // The nearer child is searched first, so that the other is more often passed over.
        const int a = node.children[0];
        const int b = node.children[1];
        const bool aFirst = nodes_[a].box.distanceTo(target) <= nodes_[b].box.distanceTo(target);
        stack.push_back(aFirst ? b : a);
        stack.push_back(aFirst ? a : b);
    }
    closest = best.point;
    polygon = best.polygon;
    return best.found();
}

} // namespace wfhost
