#pragma once

#include <vector>

// The garment mesh while it is assembled from its panels and sewn. Vertex ids index `points`, `u` and `v`;
// triangle ids index the triples of `triangles` and the entries of `faceCounts` and `trianglePatterns`.
// Curves are numbered in the order they were appended: a piece's curves follow those already present.
class wfStitcher {
public:
    // The slot of an outline segment on which no triangle lies (repeated samples, a self-crossing outline).
    static constexpr int kNoTriangle = -1;

    virtual ~wfStitcher() = default;

    int curveCount = 0;
    int maxBoundaryVertex = -1;         // highest outline vertex id appended; -1 when none
    std::vector<int> weldPairs;         // (removed vertex, kept vertex) per welded pair, in sewing order
    std::vector<int> boundaryTriangles; // triangles with a corner among the outline vertices
    std::vector<std::vector<int>> curveVertices; // per curve, its outline vertex ids, both ends included
    std::vector<std::vector<int>>
        curveTriangles;             // per curve, one triangle per outline segment, or kNoTriangle
    std::vector<int> seamFacePairs; // (triangle, triangle) facing each other across a sewn seam
    std::vector<double> seamValues; // the seam value of each seam face pair
    int triangleCount = 0;
    std::vector<double> points;        // x, y, z per vertex
    std::vector<int> faceCounts;       // 3 per triangle
    std::vector<int> triangles;        // three vertex ids per triangle
    std::vector<double> u;             // U per vertex
    std::vector<double> v;             // V per vertex
    std::vector<int> trianglePatterns; // pattern id per triangle

    int vertexCount() const { return static_cast<int>(points.size() / 3); }

    // Resizes both per-curve lists to `count` curves, new curves empty.
    void setCurveCount(int count);
    // Appends the ids first ... last to curve `curve`; ignored for a curve that does not exist or last <
    // first.
    void appendCurveVertices(unsigned curve, unsigned first, unsigned last);
    // Collects the triangles that touch the outline and, per curve, the triangle on each outline segment.
    void collectBoundaryTriangles();
    // Appends another piece's mesh and curves, renumbered after this one's; kNoTriangle slots stay so.
    void addPiece(const wfStitcher& other);
    // Sews curve b onto curve a: each vertex of b is welded to its partner on a at their midpoint.
    // Returns 1 when the curves were paired in opposite directions, 0 in the same direction, and -1,
    // with nothing changed, when they cannot be sewn: a curve that does not exist or holds a vertex that
    // does not, curves of different or no length, or a weld that would collapse a triangle.
    int sewSeam(int a, int b, int invert, double seamValue);

private:
    bool isSewable(int a, int b) const;
};
