// The host's closest-point tree over a mesh's triangles and its rule for equally near polygons.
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
        const double outside = std::max({low[axis] - along(p, axis), 0.0, along(p, axis) - high[axis]});
        sum += outside * outside;
    }
    return std::sqrt(sum);
}

TriangleTree::Scratch& TriangleTree::scratch() {
    // A node that binds to a new target builds a tree each time. Writing the working lists into memory
    // the last build on this thread used spares each later build the first touch of about a hundred bytes
    // of fresh memory per triangle, which costs as much again as the build's own work. A thread holds the
    // lists of the largest mesh it has built a tree for.
    thread_local Scratch lists;
    return lists;
}

TriangleTree::TriangleTree(const PolyMesh& mesh) : points_(mesh.points()) {
    Scratch& work = scratch();
    work.triangles.clear();
    work.placed.clear();
    work.boxes.clear();
    for (int polygon = 0; polygon < mesh.numPolygons(); ++polygon) {
        forEachTriangle(mesh, polygon, [&](int a, int b, int c) {
            const MPoint& pa = points_[a];
            const MPoint& pb = points_[b];
            const MPoint& pc = points_[c];
            // Corners that are not finite numbers would leave the tree without an order.
            if (!isFinite(pa) || !isFinite(pb) || !isFinite(pc)) {
                return;
            }
            work.boxes.push_back(
                {{std::min({pa.x, pb.x, pc.x}), std::min({pa.y, pb.y, pc.y}), std::min({pa.z, pb.z, pc.z})},
                 {std::max({pa.x, pb.x, pc.x}), std::max({pa.y, pb.y, pc.y}), std::max({pa.z, pb.z, pc.z})}});
            work.placed.push_back({{pa.x + pb.x + pc.x, pa.y + pb.y + pc.y, pa.z + pb.z + pc.z},
                                   static_cast<int>(work.triangles.size())});
            work.triangles.push_back({{a, b, c}, polygon});
        });
    }
    if (work.placed.empty()) {
        return;
    }
    // Median splits leave between kLeafSize / 2 and kLeafSize triangles in a leaf.
    nodes_.reserve(4 * work.placed.size() / kLeafSize + 2);
    build(work, 0, static_cast<int>(work.placed.size()));
    triangles_.reserve(work.placed.size());
    for (const Placed& triangle : work.placed) {
        triangles_.push_back(work.triangles[triangle.triangle]);
    }
    const Box& all = nodes_.front().box;
    tolerance_ =
        1e-12 *
        MPoint(all.high[0], all.high[1], all.high[2]).distanceTo(MPoint(all.low[0], all.low[1], all.low[2]));
}

TriangleTree::Box TriangleTree::boundsOf(const Scratch& work, int first, int count) {
    // Every level of the build passes over every triangle here, so the bounds stay in registers.
    Box box = work.boxes[work.placed[first].triangle];
    double lowX = box.low[0], lowY = box.low[1], lowZ = box.low[2];
    double highX = box.high[0], highY = box.high[1], highZ = box.high[2];
    for (int i = first + 1; i < first + count; ++i) {
        const Box& other = work.boxes[work.placed[i].triangle];
        lowX = std::min(lowX, other.low[0]);
        lowY = std::min(lowY, other.low[1]);
        lowZ = std::min(lowZ, other.low[2]);
        highX = std::max(highX, other.high[0]);
        highY = std::max(highY, other.high[1]);
        highZ = std::max(highZ, other.high[2]);
    }
    return {{lowX, lowY, lowZ}, {highX, highY, highZ}};
}

int TriangleTree::build(Scratch& work, int first, int count) {
    std::vector<Placed>& placed = work.placed;
    const Box box = boundsOf(work, first, count);
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back({box, first, count, {-1, -1}});
    if (count <= kLeafSize) {
        return index;
    }
    // Split at the median of the triangles' centres along the box's longest side.
    const Triple extent{box.high[0] - box.low[0], box.high[1] - box.low[1], box.high[2] - box.low[2]};
    const unsigned axis =
        extent[0] >= extent[1] && extent[0] >= extent[2] ? 0 : (extent[1] >= extent[2] ? 1 : 2);
    const auto begin = placed.begin() + first;
    std::nth_element(begin, begin + count / 2, begin + count, [axis](const Placed& a, const Placed& b) {
        return a.centre[axis] < b.centre[axis] ||
               (a.centre[axis] == b.centre[axis] && a.triangle < b.triangle);
    });
    const int left = build(work, first, count / 2);
    const int right = build(work, first + count / 2, count - count / 2);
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
                const Triangle& triangle = triangles_[i];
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
