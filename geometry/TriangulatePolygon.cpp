// Constrained Delaunay triangulation of a panel outline, refined to an area bound and a 20 degree angle.
#include "geometry/TriangulatePolygon.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_mesh_face_base_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Mesh_2/Refine_edges.h>
#include <CGAL/Mesh_2/Refine_faces.h>
#include <CGAL/Mesher_level.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <queue>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
// The number of a point in the result; the library leaves a vertex's info uninitialised otherwise.
struct PointNumber {
    int value = -1;
};
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<PointNumber, Kernel>;
using FaceBase = CGAL::Delaunay_mesh_face_base_2<Kernel>;
using DataStructure = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
// Exact predicates with intersections: crossing outline segments are split where they cross instead of
// making the triangulation throw.
using Triangulation =
    CGAL::Constrained_Delaunay_triangulation_2<Kernel, DataStructure, CGAL::Exact_predicates_tag>;
using Point = Triangulation::Point;
using FaceHandle = Triangulation::Face_handle;
using VertexHandle = Triangulation::Vertex_handle;

// sin² 20°: the smallest angle a refined triangle may keep.
constexpr double kMinimumAngleSineSquared = 0.11697777844051097;
// cos² 40°: a point sees an outline segment under 140° or more (180° - 2 x 20°) when it lies in the
// segment's lens; a point there would leave a thin triangle on the segment that only splitting it could mend.
constexpr double kLensCosineSquared = 0.58682408883346515;

// The criteria of the face level: a triangle larger than the bound must be split, one with a too small
// angle should be. Larger triangles go first, then the thinner ones.
class AreaAndAngleCriteria {
public:
    struct Quality {
        double sineSquared = 0.0;
        double size = 0.0; // area / bound, 0 without a bound

        bool operator<(const Quality& other) const {
            if (size > 1.0 || other.size > 1.0)
                return size > other.size;
            return sineSquared < other.sineSquared;
        }
    };

    class Is_bad {
    public:
        explicit Is_bad(double maxArea) : maxArea_(maxArea) {}

        CGAL::Mesh_2::Face_badness operator()(const Quality& quality) const {
            if (quality.size > 1.0)
                return CGAL::Mesh_2::IMPERATIVELY_BAD;
            if (quality.sineSquared < kMinimumAngleSineSquared)
                return CGAL::Mesh_2::BAD;
            return CGAL::Mesh_2::NOT_BAD;
        }

        CGAL::Mesh_2::Face_badness operator()(const FaceHandle& face, Quality& quality) const {
            const Point& a = face->vertex(0)->point();
            const Point& b = face->vertex(1)->point();
            const Point& c = face->vertex(2)->point();
            const double twiceArea = (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
            double lengths[3] = {CGAL::squared_distance(b, c), CGAL::squared_distance(c, a),
                                 CGAL::squared_distance(a, b)};
            std::sort(lengths, lengths + 3);
            // The smallest angle lies between the two longest sides: sin = 2 area / (longest x second).
            quality.sineSquared = twiceArea * twiceArea / (lengths[2] * lengths[1]);
            quality.size = maxArea_ > 0.0 ? 0.5 * twiceArea / maxArea_ : 0.0;
            return (*this)(quality);
        }

    private:
        double maxArea_;
    };

    explicit AreaAndAngleCriteria(double maxArea) : maxArea_(maxArea) {}
    Is_bad is_bad_object() const { return Is_bad(maxArea_); }

private:
    double maxArea_;
};

// The conformity test of the edge level: a point conforms with an outline segment unless it lies in the
// segment's lens.
struct OutsideSegmentLens : CGAL::Mesh_2::Is_locally_conforming_Gabriel<Triangulation> {
    using CGAL::Mesh_2::Is_locally_conforming_Gabriel<Triangulation>::operator();

    bool operator()(const Triangulation& triangulation, const FaceHandle& face, int edge,
                    const Point& p) const {
        const Point& a = face->vertex(triangulation.cw(edge))->point();
        const Point& b = face->vertex(triangulation.ccw(edge))->point();
        const double ux = a.x() - p.x(), uy = a.y() - p.y();
        const double wx = b.x() - p.x(), wy = b.y() - p.y();
        const double dot = ux * wx + uy * wy;
        const bool inLens =
            dot < 0.0 && dot * dot >= kLensCosineSquared * (ux * ux + uy * uy) * (wx * wx + wy * wy);
        return !inLens;
    }
};

// The edge level: outline segments are never split. A refinement point is dropped when it falls outside
// the panel, on the outline or on another point, outside the region it would be inserted into, or in the
// lens of an outline segment; it may fall on an edge inside the panel.
class KeepOutlineSegments : public CGAL::Mesh_2::Refine_edges_base<Triangulation, OutsideSegmentLens> {
    using Super = CGAL::Mesh_2::Refine_edges_base<Triangulation, OutsideSegmentLens>;
    using Zone = CGAL::Triangulation_mesher_level_traits_2<Triangulation>::Zone;

public:
    explicit KeepOutlineSegments(Triangulation& triangulation) : Super(triangulation) {}

    void scan_triangulation_impl() {}

    CGAL::Mesher_level_conflict_status test_point_conflict_from_superior_impl(const Point& p, Zone& zone) {
        if (!liesInsideItsZone(zone))
            return CGAL::CONFLICT_AND_ELEMENT_SHOULD_BE_DROPPED;
        for (const auto& [face, edge] : zone.boundary_edges)
            if (face->is_constrained(edge) && !this->is_locally_conform(this->tr, face, edge, p))
                return CGAL::CONFLICT_AND_ELEMENT_SHOULD_BE_DROPPED;
        return CGAL::NO_CONFLICT;
    }

private:
    static bool inZone(const Zone& zone, const FaceHandle& face) {
        return std::find(zone.faces.begin(), zone.faces.end(), face) != zone.faces.end();
    }

    static bool liesInsideItsZone(const Zone& zone) {
        if (!zone.fh->is_in_domain() || !inZone(zone, zone.fh))
            return false;
        if (zone.locate_type == Triangulation::FACE)
            return true;
        return zone.locate_type == Triangulation::EDGE && !zone.fh->is_constrained(zone.i) &&
               inZone(zone, zone.fh->neighbor(zone.i));
    }
};

using EdgeLevel = CGAL::Mesh_2::Refine_edges<Triangulation, OutsideSegmentLens, KeepOutlineSegments>;
using FaceLevel = CGAL::Mesh_2::Refine_faces<Triangulation, AreaAndAngleCriteria, EdgeLevel>;

bool isValidOutline(const std::vector<double>& outline2D) {
    return outline2D.size() % 2 == 0 &&
           std::all_of(outline2D.begin(), outline2D.end(), [](double value) { return std::isfinite(value); });
}

// Inserts the outline's points in order and its segments; a repeated point keeps the number of its first
// occurrence, and a segment between repeated points is left out.
void insertOutline(Triangulation& triangulation, const std::vector<double>& outline2D) {
    const std::size_t count = outline2D.size() / 2;
    std::vector<VertexHandle> vertices(count);
    VertexHandle hint;
    for (std::size_t k = 0; k < count; ++k) {
        const Point p(outline2D[2 * k], outline2D[2 * k + 1]);
        vertices[k] =
            hint == VertexHandle() ? triangulation.insert(p) : triangulation.insert(p, hint->face());
        if (vertices[k]->info().value < 0)
            vertices[k]->info().value = static_cast<int>(k);
        hint = vertices[k];
    }
    for (std::size_t k = 0; k < count; ++k) {
        const VertexHandle& next = vertices[(k + 1) % count];
        if (vertices[k] != next)
            triangulation.insert_constraint(vertices[k], next);
    }
}

// Marks the faces inside the outline: every face that can be reached from outside without crossing an
// outline segment is outside.
void markInside(Triangulation& triangulation) {
    for (auto face = triangulation.all_faces_begin(); face != triangulation.all_faces_end(); ++face)
        face->set_in_domain(true);
    std::queue<FaceHandle> outside;
    triangulation.infinite_face()->set_in_domain(false);
    outside.push(triangulation.infinite_face());
    while (!outside.empty()) {
        const FaceHandle face = outside.front();
        outside.pop();
        for (int edge = 0; edge < 3; ++edge) {
            const FaceHandle neighbour = face->neighbor(edge);
            if (!face->is_constrained(edge) && neighbour->is_in_domain()) {
                neighbour->set_in_domain(false);
                outside.push(neighbour);
            }
        }
    }
}

// Refines until no triangle is bad; false when that takes more than `maxInsertedPoints` points.
bool refine(Triangulation& triangulation, double maxArea, std::size_t maxInsertedPoints) {
    CGAL::Null_mesher_level nullLevel;
    CGAL::Null_mesh_visitor nullVisitor;
    AreaAndAngleCriteria criteria(std::isnan(maxArea) ? 0.0 : maxArea);
    EdgeLevel edgeLevel(triangulation, nullLevel);
    FaceLevel faceLevel(triangulation, criteria, edgeLevel);
    edgeLevel.scan_triangulation();
    faceLevel.scan_triangulation();
    for (std::size_t inserted = 0; faceLevel.try_to_insert_one_point(nullVisitor); ++inserted)
        if (inserted >= maxInsertedPoints)
            return false;
    return true;
}

void copyResult(Triangulation& triangulation, const std::vector<double>& outline2D,
                std::vector<double>& points2D, std::vector<int>& triangles) {
    points2D = outline2D;
    // The points added by refinement (and where outline segments cross) follow the outline's, in the
    // triangulation's own order, which depends on the sequence of insertions alone.
    int next = static_cast<int>(outline2D.size() / 2);
    for (auto vertex = triangulation.finite_vertices_begin(); vertex != triangulation.finite_vertices_end();
         ++vertex) {
        if (vertex->info().value >= 0)
            continue;
        vertex->info().value = next++;
        points2D.push_back(vertex->point().x());
        points2D.push_back(vertex->point().y());
    }
    for (auto face = triangulation.finite_faces_begin(); face != triangulation.finite_faces_end(); ++face) {
        if (!face->is_in_domain())
            continue;
        for (int corner = 0; corner < 3; ++corner)
            triangles.push_back(face->vertex(corner)->info().value);
    }
}

} // namespace

bool triangulatePolygon(const std::vector<double>& outline2D, double maxArea, std::vector<double>& points2D,
                        std::vector<int>& triangles, std::size_t maxInsertedPoints) {
    points2D.clear();
    triangles.clear();
    if (!isValidOutline(outline2D))
        return false;
    try {
        Triangulation triangulation;
        insertOutline(triangulation, outline2D);
        if (triangulation.dimension() == 2) {
            markInside(triangulation);
            if (!refine(triangulation, maxArea, maxInsertedPoints))
                return false;
        }
        copyResult(triangulation, outline2D, points2D, triangles);
        return true;
    } catch (const std::exception&) {
        // A failed check inside the library on a degenerate outline: no triangles rather than a crash.
        points2D.clear();
        triangles.clear();
        return false;
    }
}
