// The structural check of a mesh record that came from outside: lengths against counts, indices in range.
#include "geometry/MeshGeometryCheck.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace {

// Tests a mesh record group by group, each check returning its own fault or kNone, and reports the
// first fault found. Element counts are not stored in the record apart from the pattern count, so
// they are derived from array lengths: vertices from positions, triangles from corner ids, edges
// from id pairs. The later checks compare ids with those derived counts and therefore depend on
// the earlier ones having passed. Nothing is changed or allocated for the record; the work grows
// with the total length of its arrays.
bool allInRange(const std::vector<int>& ids, std::size_t count) {
    return std::all_of(ids.begin(), ids.end(),
                       [count](int id) { return id >= 0 && static_cast<std::size_t>(id) < count; });
}

MeshStructureFault checkTuples(const MeshGeometry& mesh) {
    // The divisions by 3 and 2 in the later checks are exact only once this holds: 10 position
    // values would otherwise count as 3 vertices with one value left over.
    const bool whole = mesh.positions.size() % 3 == 0 && mesh.triangles.size() % 3 == 0 &&
                       mesh.edges.size() % 2 == 0 && mesh.facePairs.size() % 2 == 0 &&
                       mesh.weldPairs.size() % 2 == 0 && mesh.triangleUVs.size() % 3 == 0;
    return whole ? MeshStructureFault::kNone : MeshStructureFault::kPartialTuple;
}

MeshStructureFault checkLengths(const MeshGeometry& mesh) {
    const std::size_t triangleIds = mesh.triangles.size();
    const std::size_t triangles = triangleIds / 3;
    // With 12 triangle ids there are 4 triangles, so 4 modes, 4 pattern ids and 12 triangle edges
    // are required, and at most 12 triangle UV ids. Six face pair ids make 3 pairs and need 3 rest
    // angles.
    const bool fits = mesh.triangleModes.size() == triangles && mesh.trianglePatterns.size() == triangles &&
                      mesh.triangleEdges.size() == triangleIds && mesh.triangleUVs.size() <= triangleIds &&
                      mesh.facePairRestAngles.size() == mesh.facePairs.size() / 2 &&
                      mesh.uCoords.size() == mesh.vCoords.size() &&
                      (mesh.vertexOwners.empty() || mesh.vertexOwners.size() == mesh.positions.size() / 3);
    return fits ? MeshStructureFault::kNone : MeshStructureFault::kLengthMismatch;
}

// True when the counts are non-negative and add up to the length of the list they divide.
bool countsCover(const std::vector<int>& counts, std::size_t listLength) {
    // Negative counts are refused before summing, since they could cancel out: 5 and -2 add up to
    // 3 and would match a list of 3 while the first polygon runs past its end.
    if (std::any_of(counts.begin(), counts.end(), [](int count) { return count < 0; })) {
        return false;
    }
    // The 64-bit start value makes the whole sum 64-bit. Two counts of 2,000,000,000 add up to
    // 4,000,000,000, which would overflow an int.
    const std::int64_t total = std::accumulate(counts.begin(), counts.end(), std::int64_t{0});
    return static_cast<std::uint64_t>(total) == listLength;
}

MeshStructureFault checkPolygons(const MeshGeometry& mesh) {
    const bool fits = countsCover(mesh.polygonCounts, mesh.polygonVertices.size()) &&
                      countsCover(mesh.uvCounts, mesh.uvIds.size()) &&
                      (mesh.uvCounts.empty() || mesh.uvCounts.size() == mesh.polygonCounts.size());
    return fits ? MeshStructureFault::kNone : MeshStructureFault::kPolygonCountMismatch;
}

MeshStructureFault checkVertexIds(const MeshGeometry& mesh) {
    const std::size_t vertices = mesh.positions.size() / 3;
    const bool inRange = allInRange(mesh.triangles, vertices) && allInRange(mesh.edges, vertices) &&
                         allInRange(mesh.weldPairs, vertices) && allInRange(mesh.polygonVertices, vertices);
    return inRange ? MeshStructureFault::kNone : MeshStructureFault::kVertexOutOfRange;
}

MeshStructureFault checkTriangleIds(const MeshGeometry& mesh) {
    return allInRange(mesh.facePairs, mesh.triangles.size() / 3) ? MeshStructureFault::kNone
                                                                 : MeshStructureFault::kTriangleOutOfRange;
}

MeshStructureFault checkEdgeIds(const MeshGeometry& mesh) {
    // The edge count is signed so that ids compare with it directly and -1 keeps its meaning
    // instead of turning into a huge unsigned value.
    const auto edges = static_cast<std::int64_t>(mesh.edges.size() / 2);
    const bool inRange = std::all_of(mesh.triangleEdges.begin(), mesh.triangleEdges.end(),
                                     [edges](int id) { return id == -1 || (id >= 0 && id < edges); });
    return inRange ? MeshStructureFault::kNone : MeshStructureFault::kEdgeOutOfRange;
}

MeshStructureFault checkUVIds(const MeshGeometry& mesh) {
    // The U length alone serves as the bound because checkLengths has already required U and V to
    // be equally long.
    const std::size_t uvs = mesh.uCoords.size();
    return allInRange(mesh.triangleUVs, uvs) && allInRange(mesh.uvIds, uvs)
               ? MeshStructureFault::kNone
               : MeshStructureFault::kUVOutOfRange;
}

MeshStructureFault checkPatternIds(const MeshGeometry& mesh) {
    // This must come before the cast below: a negative count would become a huge unsigned bound
    // and let every non-negative pattern id pass.
    if (mesh.patternCount < 0) {
        return MeshStructureFault::kNegativePatternCount;
    }
    return allInRange(mesh.trianglePatterns, static_cast<std::size_t>(mesh.patternCount))
               ? MeshStructureFault::kNone
               : MeshStructureFault::kPatternOutOfRange;
}

} // namespace

MeshStructureFault checkMeshStructure(const MeshGeometry& mesh) {
    // Tuples and lengths first: the id checks derive their bounds from the lengths.
    for (const auto check : {checkTuples, checkLengths, checkPolygons, checkVertexIds, checkTriangleIds,
                             checkEdgeIds, checkUVIds, checkPatternIds}) {
        if (const MeshStructureFault fault = check(mesh); fault != MeshStructureFault::kNone) {
            return fault;
        }
    }
    return MeshStructureFault::kNone;
}

// The returned text is a string literal, so the caller neither frees it nor has to copy it to keep
// it.
const char* describeMeshStructureFault(MeshStructureFault fault) {
    switch (fault) {
    case MeshStructureFault::kNone:
        return "the mesh is sound";
    case MeshStructureFault::kNegativePatternCount:
        return "the pattern count is negative";
    case MeshStructureFault::kPartialTuple:
        return "an array ends inside a tuple";
    case MeshStructureFault::kLengthMismatch:
        return "an array's length does not fit the vertex, triangle or face pair count";
    case MeshStructureFault::kPolygonCountMismatch:
        return "the polygon or UV counts do not fit their lists";
    case MeshStructureFault::kVertexOutOfRange:
        return "a vertex id is out of range";
    case MeshStructureFault::kTriangleOutOfRange:
        return "a triangle id is out of range";
    case MeshStructureFault::kEdgeOutOfRange:
        return "an edge id is out of range";
    case MeshStructureFault::kUVOutOfRange:
        return "a UV id is out of range";
    case MeshStructureFault::kPatternOutOfRange:
        return "a pattern id is out of range";
    }
    // Reached only by a value that matches none of the enumerators; without a default label,
    // compilers can warn when a new enumerator has no case.
    return "unknown fault";
}
