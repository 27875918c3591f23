// Exact triangle-triangle intersection counts through CGAL's exact predicates, boxes first.
#include "tests/support/PenetrationCount.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/box_intersection_d.h>
#include <CGAL/intersections.h>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;
using Triangle = Kernel::Triangle_3;
using Box = CGAL::Box_intersection_d::Box_with_handle_d<double, 3, const Triangle*>;

Point pointOf(const std::vector<double>& positions, int vertex) {
    const std::size_t i = 3 * static_cast<std::size_t>(vertex);
    return {positions[i], positions[i + 1], positions[i + 2]};
}

// Compares ids, not positions: two vertices at the same place with different ids don't count as
// shared.
bool shareVertex(const int* a, const int* b) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (a[i] == b[j]) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

int countIntersectingTrianglePairs(const std::vector<double>& positions, const std::vector<int>& triangles) {
    const std::size_t count = triangles.size() / 3;
    std::vector<Triangle> shapes;
    shapes.reserve(count);
    for (std::size_t t = 0; t < count; ++t) {
        shapes.emplace_back(pointOf(positions, triangles[3 * t]), pointOf(positions, triangles[3 * t + 1]),
                            pointOf(positions, triangles[3 * t + 2]));
    }
    std::vector<Box> boxes;
    boxes.reserve(count);
    for (const Triangle& shape : shapes) {
        // Boxes keep pointers into shapes, so shapes must not grow or move from here on.
        boxes.emplace_back(shape.bbox(), &shape);
    }
    int crossings = 0;
    const auto test = [&](const Box& a, const Box& b) {
        // Subtracting the start of the array turns the pointer back into a triangle number:
        // triangle 5 has its ids at entries 15 to 17.
        const std::size_t first = static_cast<std::size_t>(a.handle() - shapes.data());
        const std::size_t second = static_cast<std::size_t>(b.handle() - shapes.data());
        // Triangles with a common vertex always touch there, so they are left out first; otherwise
        // every pair of neighbours in the mesh would count.
        if (!shareVertex(&triangles[3 * first], &triangles[3 * second]) &&
            CGAL::do_intersect(*a.handle(), *b.handle())) {
            ++crossings;
        }
    };
    // Reports each overlapping pair once and never a box with itself, so the count needs no
    // halving. An empty table gives 0.
    CGAL::box_self_intersection_d(boxes.begin(), boxes.end(), test);
    return crossings;
}
