// Cloth points inside a closed collider and cloth edges through its triangles, by CGAL's exact predicates.
#include "tests/support/ColliderPenetration.h"

#include <CGAL/Box_intersection_d/Box_with_info_d.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Side_of_triangle_mesh.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/box_intersection_d.h>
#include <CGAL/intersections.h>

#include <algorithm>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;
using Segment = Kernel::Segment_3;
using Triangle = Kernel::Triangle_3;
using Mesh = CGAL::Surface_mesh<Point>;

// Coordinates lie three to a vertex, so vertex 2 reads entries 6, 7 and 8. The id must be
// non-negative and within the array, as nothing here checks it.
Point pointOf(const std::vector<double>& positions, int vertex) {
    const std::size_t i = 3 * static_cast<std::size_t>(vertex);
    return {positions[i], positions[i + 1], positions[i + 2]};
}

// Points are added in input order, so vertices[i] is the mesh's own index for input point i and
// the triangle table can be used to look it up directly.
Mesh surfaceOf(const std::vector<double>& positions, const std::vector<int>& triangles) {
    Mesh mesh;
    std::vector<Mesh::Vertex_index> vertices;
    for (std::size_t i = 0; i < positions.size() / 3; ++i) {
        vertices.push_back(mesh.add_vertex(pointOf(positions, static_cast<int>(i))));
    }
    // The bound t + 2 leaves out an incomplete last triangle: with 7 entries, only those starting
    // at 0 and 3 are taken.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        mesh.add_face(vertices[triangles[t]], vertices[triangles[t + 1]], vertices[triangles[t + 2]]);
    }
    return mesh;
}

} // namespace

int countPointsInsideClosedMesh(const std::vector<double>& points,
                                const std::vector<double>& colliderPositions,
                                const std::vector<int>& colliderTriangles) {
    const Mesh mesh = surfaceOf(colliderPositions, colliderTriangles);
    // The side test refers to the mesh without copying it, so the mesh must outlive it. It needs a
    // closed surface, since inside has no meaning otherwise.
    const CGAL::Side_of_triangle_mesh<Mesh, Kernel> side(mesh);
    int inside = 0;
    for (std::size_t i = 0; i < points.size() / 3; ++i) {
        // The comparison adds 1 for a point strictly inside or exactly on the surface, and 0 for
        // one outside.
        inside += side(pointOf(points, static_cast<int>(i))) != CGAL::ON_UNBOUNDED_SIDE;
    }
    return inside;
}

int countEdgesThroughTriangles(const std::vector<double>& points, const std::vector<int>& edges,
                               const std::vector<double>& colliderPositions,
                               const std::vector<int>& colliderTriangles) {
    std::vector<Segment> segments;
    for (std::size_t e = 0; e + 1 < edges.size(); e += 2) {
        segments.emplace_back(pointOf(points, edges[e]), pointOf(points, edges[e + 1]));
    }
    std::vector<Triangle> triangles;
    for (std::size_t t = 0; t + 2 < colliderTriangles.size(); t += 3) {
        triangles.emplace_back(pointOf(colliderPositions, colliderTriangles[t]),
                               pointOf(colliderPositions, colliderTriangles[t + 1]),
                               pointOf(colliderPositions, colliderTriangles[t + 2]));
    }
    // Both sequences of boxes are of one type; each box carries the index of its segment or triangle.
    using Box = CGAL::Box_intersection_d::Box_with_info_d<double, 3, std::size_t>;
    std::vector<Box> segmentBoxes;
    // The box search reorders the boxes it is given, so a box's place in the vector can't identify
    // its segment; the stored index still does.
    for (std::size_t e = 0; e < segments.size(); ++e) {
        segmentBoxes.emplace_back(segments[e].bbox(), e);
    }
    std::vector<Box> triangleBoxes;
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        triangleBoxes.emplace_back(triangles[t].bbox(), t);
    }
    // Each edge counts once, however many triangles it meets.
    std::vector<char> crossing(segments.size(), 0);
    // Only pairs whose boxes overlap reach the callback, with the segment's box always first.
    // Overlapping boxes don't prove contact, so the exact test decides.
    CGAL::box_intersection_d(
        segmentBoxes.begin(), segmentBoxes.end(), triangleBoxes.begin(), triangleBoxes.end(),
        [&](const Box& segment, const Box& triangle) {
            if (CGAL::do_intersect(segments[segment.info()], triangles[triangle.info()])) {
                // Setting a flag rather than adding to a counter keeps an edge that passes through
                // two triangles at one.
                crossing[segment.info()] = 1;
            }
        });
    return static_cast<int>(std::count(crossing.begin(), crossing.end(), 1));
}
