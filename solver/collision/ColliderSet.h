#pragma once

#include <cstdint>
#include <vector>

#include "solver/ColliderInput.h"
#include "solver/forces/Vector3.h"

// What the contact code needs of one collider as a whole.
struct ColliderEntry {
    double friction = 0.0;
    int priority = 0;
    bool active = false;
};

// All collider meshes of a simulation merged into one indexed triangle mesh that the collision code treats
// as a single obstacle, with the positions at the start and at the end of the coming step in two buffers.
// Points, triangles and edges are numbered globally in list order; each element knows the index of the
// collider it came from, which is also its column in the cloth-versus-collider relation table.
//
// A collider whose record does not hold together (ids outside its own points or triangles, counts that do
// not fit, points that are not finite numbers) gets one line on the standard error stream and counts as an
// empty collider: it keeps its entry, so the collider indices after it stay aligned with the relation
// table, but it adds no point, triangle or edge.
class ColliderSet {
public:
    // Replaces the whole set. Both buffers and the frame's start and end positions hold the given points,
    // so a blend before the first setEndPositions keeps the colliders still.
    void build(const std::vector<ColliderInput>& list);
    // New positions into the current buffer (the other buffer keeps the step's start), with displacements,
    // normals, point values and entries refreshed. Refused with one line on the standard error stream, the
    // set unchanged, for a list whose collider or point counts differ from the last build or whose points
    // are not finite numbers.
    bool update(const std::vector<ColliderInput>& list);
    // The frame's end positions for blending, its start from the previous buffer; entries refreshed. Refused
    // like update.
    bool setEndPositions(const std::vector<ColliderInput>& list);
    // Current buffer := the blend of the frame's start and end at x (exactly the end at 1, the start at 0);
    // displacements and normals refreshed.
    void interpolate(double x);
    // After a completed step the end positions become the start of the next one.
    void swapBuffers();
    // Releases everything; the buffer roles are kept.
    void clear();

    const double* currentPositions() const { return pointBuffers[currentIndex].data(); }
    const double* previousPositions() const { return pointBuffers[previousIndex].data(); }
    Vector3 currentPoint(int point) const { return Vector3::at(currentPositions(), point); }
    Vector3 displacement(int point) const { return Vector3::at(pointDisplacements.data(), point); }
    Vector3 triangleNormal(int t) const { return Vector3::at(triangleNormals.data(), t); }
    Vector3 vertexNormal(int point) const { return Vector3::at(vertexNormals.data(), point); }
    // The unit normal of an edge: the sum of its two triangles' normals, or, on a border, the direction in
    // its triangle's plane that points away from the triangle. Requires a valid edge index. An inner edge's
    // normal is kept with the triangle normals it comes from (the contact searches and springs ask it of
    // every edge contact); a border edge's is taken from the current points when asked.
    Vector3 edgeNormal(int e) const {
        return edgeTriangles[2 * e + 1] >= 0 ? Vector3::at(innerEdgeNormals.data(), e) : borderEdgeNormal(e);
    }

    // A collider element's priority: the mean of its points' priority values; 0 outside the set.
    // Inline: the contact searches ask them of every candidate they meet.
    double vertexPriority(int point) const {
        return point >= 0 && point < vertexCount ? priorityValues[point] : 0.0;
    }
    double edgePriority(int e) const {
        if (e < 0 || e >= edgeCount) {
            return 0.0;
        }
        return 0.5 * (priorityValues[edges[2 * e]] + priorityValues[edges[2 * e + 1]]);
    }
    double trianglePriority(int t) const {
        if (t < 0 || t >= triangleCount) {
            return 0.0;
        }
        const int* corner = &triangles[3 * t];
        return (priorityValues[corner[0]] + priorityValues[corner[1]] + priorityValues[corner[2]]) / 3.0;
    }

    // Region filters for a cloth vertex of region r (not 0): a point of region 0 or r passes; an edge with
    // an end of region 0, or both ends in r; a triangle with a corner of region 0, or all corners in r.
    bool vertexInRegion(int point, int r) const;
    bool edgeInRegion(int e, int r) const;
    bool triangleInRegion(int t, int r) const;

    // Whether an element takes part in contacts: its collider is active and all its points may collide.
    // Inline: the grid asks this of every collider element in every step.
    bool vertexTakesPart(int point) const {
        return entries[vertexCollider[point]].active && collideFlags[point] != 0;
    }
    bool edgeTakesPart(int e) const {
        return entries[edgeCollider[e]].active && collideFlags[edges[2 * e]] != 0 &&
               collideFlags[edges[2 * e + 1]] != 0;
    }
    bool triangleTakesPart(int t) const {
        const int* corner = &triangles[3 * t];
        return entries[triangleCollider[t]].active && collideFlags[corner[0]] != 0 &&
               collideFlags[corner[1]] != 0 && collideFlags[corner[2]] != 0;
    }

    int previousIndex = 0;
    int currentIndex = 1;
    std::vector<double> frameStartPositions;
    std::vector<double> frameEndPositions;
    std::vector<double> pointBuffers[2];
    std::vector<int> triangleCollider;
    std::vector<int> edgeCollider;
    std::vector<int> vertexCollider;
    std::vector<int> triangles;     // T x 3 point ids
    std::vector<int> edges;         // E x 2 point ids
    std::vector<int> edgeTriangles; // E x 2, -1 second for a border edge
    std::vector<double> triangleNormals;
    std::vector<double> vertexNormals;
    // E x 3, zero for a border edge.
    std::vector<double> innerEdgeNormals;
    std::vector<double> pointDisplacements;
    std::vector<std::uint8_t> collideFlags;
    std::vector<double> frictionValues;
    std::vector<double> priorityValues;
    std::vector<int> regionIds;
    int vertexCount = 0;
    int triangleCount = 0;
    int edgeCount = 0;
    std::vector<ColliderEntry> entries;

private:
    // Where each collider's points start in the merged numbering, how many it added (0 for a collider
    // counted as empty) and how many its record held at the build.
    struct ColliderSpan {
        int pointOffset = 0;
        int pointCount = 0;
        int triangleOffset = 0;
        std::size_t sourcePointValues = 0;
    };

    bool fitsLastBuild(const std::vector<ColliderInput>& list, const char* operation) const;
    void copyPoints(const std::vector<ColliderInput>& list, double* target) const;
    void copyPointValues(const std::vector<ColliderInput>& list);
    void copyEntries(const std::vector<ColliderInput>& list);
    void refreshDisplacements();
    void computeNormals();
    Vector3 borderEdgeNormal(int e) const;

    std::vector<ColliderSpan> spans_;
};
