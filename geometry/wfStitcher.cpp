// Assembles panels into one garment mesh and welds the curves of its seams.
#include "geometry/wfStitcher.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Merges panels into one mesh and sews their outline curves by redirecting triangle corners from
// one curve's vertices to the other's. Curves are filled first, collectBoundaryTriangles then
// finds the triangles along them, addPiece joins the panels, and sewSeam welds curve pairs. Sewing
// searches only the collected boundary triangles, so it depends on that earlier step. Welded
// vertices stay in the point list, which keeps the other ids valid, and each weld is recorded in
// the pair lists.
bool hasEdge(const int* corners, int p, int q) {
    for (int i = 0; i < 3; ++i) {
        const int from = corners[i], to = corners[(i + 1) % 3];
        if ((from == p && to == q) || (from == q && to == p))
            return true;
    }
    return false;
}

// Appends ids renumbered by `offset`; a negative id means "none" and stays so.
void appendShifted(std::vector<int>& target, const std::vector<int>& source, int offset) {
    for (const int id : source)
        target.push_back(id < 0 ? id : id + offset);
}

// Decides how two curves pair up. A shared end vertex settles it; otherwise the start-to-end
// chords are compared. Both curves must be non-empty, which isSewable has checked.
bool sameDirection(const std::vector<int>& a, const std::vector<int>& b, const std::vector<double>& points) {
    const std::size_t last = a.size() - 1;
    if (a[0] == b[0] || a[last] == b[last])
        return true;
    if (a[0] == b[last] || b[0] == a[last])
        return false;
    double dot = 0.0;
    for (int axis = 0; axis < 3; ++axis)
        dot += (points[3 * a[last] + axis] - points[3 * a[0] + axis]) *
               (points[3 * b[last] + axis] - points[3 * b[0] + axis]);
    // A product of zero, as from perpendicular chords or a closed curve, counts as the same
    // direction.
    return !(dot < 0.0);
}

} // namespace

void wfStitcher::setCurveCount(int count) {
    const std::size_t size = static_cast<std::size_t>(std::max(count, 0));
    curveVertices.resize(size);
    curveTriangles.resize(size);
    curveCount = static_cast<int>(size);
}

void wfStitcher::appendCurveVertices(unsigned curve, unsigned first, unsigned last) {
    if (curve >= static_cast<unsigned>(curveCount) || last < first)
        return;
    for (unsigned id = first; id <= last; ++id)
        curveVertices[curve].push_back(static_cast<int>(id));
    // collectBoundaryTriangles uses this highest id as its threshold.
    maxBoundaryVertex = std::max(maxBoundaryVertex, static_cast<int>(last));
}

void wfStitcher::collectBoundaryTriangles() {
    boundaryTriangles.clear();
    // A triangle counts as soon as its smallest corner id is within the outline range, which
    // relies on outline vertices being numbered before inner ones.
    for (int t = 0; t < triangleCount; ++t)
        if (*std::min_element(&triangles[3 * t], &triangles[3 * t] + 3) <= maxBoundaryVertex)
            boundaryTriangles.push_back(t);
    for (int c = 0; c < curveCount; ++c) {
        const std::vector<int>& vertices = curveVertices[c];
        std::vector<int>& slots = curveTriangles[c];
        slots.clear();
        // A curve of n vertices has n - 1 segments; adding to k instead of subtracting from the
        // size keeps an empty curve from wrapping round.
        for (std::size_t k = 0; k + 1 < vertices.size(); ++k) {
            const auto found = std::find_if(boundaryTriangles.begin(), boundaryTriangles.end(), [&](int t) {
                return hasEdge(&triangles[3 * t], vertices[k], vertices[k + 1]);
            });
            // One slot per segment keeps the slots in step with the segments where a segment has no triangle.
            slots.push_back(found == boundaryTriangles.end() ? kNoTriangle : *found);
        }
    }
}

void wfStitcher::addPiece(const wfStitcher& other) {
    // Both offsets are taken before anything is appended, since vertexCount follows the size of
    // points. On top of 100 vertices and 150 triangles, the piece's vertex 5 becomes 105 and its
    // triangle 2 becomes 152.
    const int vertexOffset = vertexCount();
    const int triangleOffset = triangleCount;
    points.insert(points.end(), other.points.begin(), other.points.end());
    faceCounts.insert(faceCounts.end(), other.faceCounts.begin(), other.faceCounts.end());
    trianglePatterns.insert(trianglePatterns.end(), other.trianglePatterns.begin(),
                            other.trianglePatterns.end());
    for (const int id : other.triangles)
        triangles.push_back(id + vertexOffset);
    u.insert(u.end(), other.u.begin(), other.u.end());
    v.insert(v.end(), other.v.begin(), other.v.end());
    if (other.curveCount > 0) {
        const int before = curveCount;
        setCurveCount(before + other.curveCount);
        for (int e = 0; e < other.curveCount; ++e) {
            appendShifted(curveVertices[before + e], other.curveVertices[e], vertexOffset);
            appendShifted(curveTriangles[before + e], other.curveTriangles[e], triangleOffset);
        }
    }
    // The piece's list is copied, not recomputed, so its boundary triangles must be collected
    // before it is added.
    appendShifted(boundaryTriangles, other.boundaryTriangles, triangleOffset);
    triangleCount += other.triangleCount;
}

bool wfStitcher::isSewable(int a, int b) const {
    if (a < 0 || b < 0 || a >= curveCount || b >= curveCount)
        return false;
    const std::vector<int>& first = curveVertices[a];
    const std::vector<int>& second = curveVertices[b];
    const auto isVertex = [this](int id) { return id >= 0 && id < vertexCount(); };
    // Pairing is one to one by position, so the counts must match; the id checks keep the later
    // indexing into points within range.
    return !first.empty() && first.size() == second.size() &&
           std::all_of(first.begin(), first.end(), isVertex) &&
           std::all_of(second.begin(), second.end(), isVertex);
}

int wfStitcher::sewSeam(int a, int b, int invert, double seamValue) {
    if (!isSewable(a, b))
        return -1;
    const std::vector<int> A = curveVertices[a];
    const std::vector<int> B = curveVertices[b];
    const std::size_t l = A.size();
    // The invert flag flips the detected direction, whichever it was.
    const bool same = sameDirection(A, B, points) != (invert != 0);
    // Gives the vertex of a that meets entry k of b. With four vertices in opposite directions,
    // entry 0 meets A[3].
    const auto partner = [&](std::size_t k) { return same ? A[k] : A[l - 1 - k]; };

    // The partners of each vertex of b: a closed curve lists its end vertex twice.
    std::unordered_map<int, std::vector<int>> partners;
    for (std::size_t k = 0; k < l; ++k)
        partners[B[k]].push_back(partner(k));
    // Welding a vertex onto a partner of the same triangle would collapse that triangle.
    for (const int t : boundaryTriangles) {
        const int* corners = &triangles[3 * t];
        for (int i = 0; i < 3; ++i) {
            const auto found = partners.find(corners[i]);
            if (found == partners.end())
                continue;
            // The test comes before the first change to the mesh, so a refusal leaves everything
            // as it was.
            for (int j = 0; j < 3; ++j)
                if (j != i && std::count(found->second.begin(), found->second.end(), corners[j]) > 0)
                    return -1;
        }
    }

    for (std::size_t i = 0; i < l; ++i) {
        const int kept = A[i], removed = same ? B[i] : B[l - 1 - i];
        for (int axis = 0; axis < 3; ++axis) {
            const double midpoint = (points[3 * kept + axis] + points[3 * removed + axis]) / 2.0;
            // Both vertices move to the midpoint: x values of 0 and 2 both become 1.
            points[3 * kept + axis] = midpoint;
            points[3 * removed + axis] = midpoint;
        }
    }
    for (const int t : boundaryTriangles)
        for (int i = 0; i < 3; ++i) {
            const auto found = partners.find(triangles[3 * t + i]);
            // Where a vertex has several partners, the first one takes over the corner.
            if (found != partners.end())
                triangles[3 * t + i] = found->second.front();
        }
    const int firstKept = partner(0), lastKept = partner(l - 1);
    for (int c = 0; c < curveCount; ++c) {
        if (c == a || c == b || curveVertices[c].empty())
            continue;
        // Neighbouring curves can share an end vertex with b; they are moved to the kept vertex so
        // that a later seam on them does not use a removed one.
        for (int* end : {&curveVertices[c].front(), &curveVertices[c].back()}) {
            if (*end == B[0])
                *end = firstKept;
            if (*end == B[l - 1])
                *end = lastKept;
        }
    }
    for (std::size_t k = 0; k < l; ++k) {
        weldPairs.push_back(B[k]);
        weldPairs.push_back(partner(k));
        // Curve b now names the kept vertices, so sewing it again works on the ones the triangles
        // use.
        curveVertices[b][k] = partner(k);
    }
    for (std::size_t F = 0; F + 1 < l; ++F) {
        // In opposite directions the segments count backwards as well: with five vertices, segment
        // 0 of a faces segment 3 of b, the last of its four.
        const std::size_t G = same ? F : l - F - 2;
        // The size check treats a missing slot like one without a triangle, and such a segment
        // adds no face pair.
        const int first = F < curveTriangles[a].size() ? curveTriangles[a][F] : kNoTriangle;
        const int second = G < curveTriangles[b].size() ? curveTriangles[b][G] : kNoTriangle;
        if (first == kNoTriangle || second == kNoTriangle)
            continue;
        seamFacePairs.push_back(first);
        seamFacePairs.push_back(second);
        seamValues.push_back(seamValue);
    }
    return same ? 0 : 1;
}
