// The host's closest-point tree over a mesh's triangles and its rule for equally near polygons.
#include "geometry/TriangleTree.h"

#include "geometry/MeshTriangles.h"
#include "geometry/PolyMesh.h"

#include <algorithm>
#include <bit>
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
    // the last build on this thread used spares each later build the first touch of about eighty bytes
    // of fresh memory per triangle. A thread holds the lists of the largest mesh it has built a tree for.
    thread_local Scratch lists;
    return lists;
}

TriangleTree::TriangleTree(const PolyMesh& mesh) : points_(mesh.points()) {
    Scratch& work = scratch();
    // Written in place into room for the most there can be, then cut to what was written.
    work.triangles.resize(mostTriangles(mesh));
    work.centres.resize(work.triangles.size());
    std::size_t count = 0;
    for (int polygon = 0; polygon < mesh.numPolygons(); ++polygon) {
        forEachTriangle(mesh, polygon, [&](int a, int b, int c) {
            const MPoint& pa = points_[a];
            const MPoint& pb = points_[b];
            const MPoint& pc = points_[c];
            // Corners that are not finite numbers would leave the tree without an order.
            if (!isFinite(pa) || !isFinite(pb) || !isFinite(pc)) {
                return;
            }
            // Thirds before sums, so that centres of huge triangles stay finite.
            constexpr double kThird = 1.0 / 3.0;
            work.centres[count] = {kThird * pa.x + kThird * pb.x + kThird * pc.x,
                                   kThird * pa.y + kThird * pb.y + kThird * pc.y,
                                   kThird * pa.z + kThird * pb.z + kThird * pc.z};
            work.triangles[count++] = {{a, b, c}, polygon};
        });
    }
    work.triangles.resize(count);
    work.centres.resize(count);
    if (work.triangles.empty()) {
        return;
    }
    const std::vector<int>& order = work.order.of(work.centres);
    triangles_.reserve(order.size());
    for (const int triangle : order) {
        triangles_.push_back(work.triangles[triangle]);
    }
    // A binary tree over n triangles has at most 2 n - 1 nodes.
    nodes_.reserve(2 * triangles_.size());
    build(work.order, 0, static_cast<int>(triangles_.size()));
    const Box& all = nodes_.front().box;
    tolerance_ =
        1e-12 *
        MPoint(all.high[0], all.high[1], all.high[2]).distanceTo(MPoint(all.low[0], all.low[1], all.low[2]));
}

int TriangleTree::splitOf(const MortonOrder& order, int first, int count) {
    // Where the highest bit in which the range's codes differ turns from 0 to 1, the range divides into
    // the two halves of the grid cell that holds it, whose boxes do not overlap by their centres; halving
    // the order instead would often cut a cell's run of triangles and leave both sides spread over it.
    const std::uint64_t low = order.codeAt(first);
    const std::uint64_t high = order.codeAt(first + count - 1);
    if (low == high) {
        return count / 2; // centres in one cell: any cut is as good
    }
    const std::uint64_t bit = std::uint64_t{1} << (63 - std::countl_zero(low ^ high));
    int lowest = 1; // the range's first triangle has the bit clear, its last has it set
    int highest = count - 1;
    while (lowest < highest) {
        const int middle = lowest + (highest - lowest) / 2;
        if ((order.codeAt(first + middle) & bit) != 0) {
            highest = middle;
        } else {
            lowest = middle + 1;
        }
    }
    return lowest;
}

TriangleTree::Box TriangleTree::boundsOfTriangles(int first, int count) const {
    const MPoint& start = points_[triangles_[first].corners[0]];
    Box box{{start.x, start.y, start.z}, {start.x, start.y, start.z}};
    for (int i = first; i < first + count; ++i) {
        for (const int corner : triangles_[i].corners) {
            const MPoint& p = points_[corner];
            box.low = {std::min(box.low[0], p.x), std::min(box.low[1], p.y), std::min(box.low[2], p.z)};
            box.high = {std::max(box.high[0], p.x), std::max(box.high[1], p.y), std::max(box.high[2], p.z)};
        }
    }
    return box;
}

int TriangleTree::build(const MortonOrder& order, int first, int count) {
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back({{}, first, count, {-1, -1}});
    if (count <= kLeafSize) {
        nodes_[index].box = boundsOfTriangles(first, count);
        return index;
    }
    const int split = splitOf(order, first, count);
    const int left = build(order, first, split);
    const int right = build(order, first + split, count - split);
    const Box& a = nodes_[left].box;
    const Box& b = nodes_[right].box;
    nodes_[index].box = {
        {std::min(a.low[0], b.low[0]), std::min(a.low[1], b.low[1]), std::min(a.low[2], b.low[2])},
        {std::max(a.high[0], b.high[0]), std::max(a.high[1], b.high[1]), std::max(a.high[2], b.high[2])}};
    nodes_[index].children[0] = left;
    nodes_[index].children[1] = right;
    return index;
}

bool TriangleTree::nearest(const MPoint& target, MPoint& closest, int& polygon) const {
    NearestSoFar best(tolerance_);
    // Each node waits with its box's distance, found when its parent ordered its children.
    struct Waiting {
        int node;
        double distance;
    };
    std::vector<Waiting> stack;
    if (!nodes_.empty()) {
        stack.push_back({0, nodes_.front().box.distanceTo(target)});
    }
    while (!stack.empty()) {
        const Waiting waiting = stack.back();
        stack.pop_back();
        if (best.found() && waiting.distance > best.distance + tolerance_) {
            continue;
        }
        const TreeNode& node = nodes_[waiting.node];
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
        const Waiting a{node.children[0], nodes_[node.children[0]].box.distanceTo(target)};
        const Waiting b{node.children[1], nodes_[node.children[1]].box.distanceTo(target)};
        const bool aFirst = a.distance <= b.distance;
        stack.push_back(aFirst ? b : a);
        stack.push_back(aFirst ? a : b);
    }
    closest = best.point;
    polygon = best.polygon;
    return best.found();
}

} // namespace wfhost
