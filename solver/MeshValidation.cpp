/*
 * Checks a mesh record, from whole-array tests to per-element ones, and reports the first fault as
 * a MeshFault, leaving the record untouched. Control runs through a fixed list of check functions,
 * and later ones index arrays without further tests where an earlier one has settled lengths and
 * ids. The order is therefore part of the logic: the last step computes rest lengths by following
 * modes, corners and UV ids that the triangle check has to accept first.
 */
#include "solver/MeshValidation.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "solver/BendElement.h"
#include "solver/RestMetric.h"

namespace {

// Leaves room for the growth of the block entries by half beyond the worst count that set-up can reach.
constexpr std::int64_t kMaxIndexCount = INT_MAX / 2;

bool inRange(int index, std::size_t count) {
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

// Has to agree with the mode split in triangleRestMetric, which decides whether UV ids are
// followed.
bool readsUVs(int mode) {
    return mode <= 2;
}

MeshFault checkCounts(const MeshGeometry& mesh) {
    if (mesh.positions.size() % 3 != 0 || mesh.triangles.size() % 3 != 0 || mesh.edges.size() % 2 != 0 ||
        mesh.facePairs.size() % 2 != 0) {
        return MeshFault::kLengthMismatch;
    }
    // Caught here so that an empty mesh gets its own fault; otherwise its mean edge length of 0
    // would be what the last check reports.
    if (mesh.triangles.empty()) {
        return MeshFault::kNoTriangles;
    }
    // Sizes are taken as 64-bit values so that the sums below do not wrap before they are compared
    // with the limit.
    const auto size = [](const auto& values) { return static_cast<std::int64_t>(values.size()); };
    const std::int64_t triangleIds = size(mesh.triangles);
    const std::int64_t pairIds = size(mesh.facePairs);
    // Static entries (two per edge and face pair) plus one per element pair that set-up may have to add.
    const std::int64_t worstEntries = size(mesh.edges) + pairIds + triangleIds + 3 * pairIds;
    // For two triangles sharing an edge, the estimate is 10 edge ids + 2 pair ids + 6 corner ids +
    // 6 = 24. The final 6 is the number of vertex pairs among a bend element's four corners.
    if (size(mesh.positions) > kMaxIndexCount || 3 * pairIds > kMaxIndexCount ||
        worstEntries > kMaxIndexCount) {
        return MeshFault::kTooLarge;
    }
    return MeshFault::kNone;
}

MeshFault checkLengths(const MeshGeometry& mesh) {
    const auto triangles = static_cast<std::size_t>(mesh.triangleCount());
    // The length of triangleUVs is left out because only modes 0 to 2 read it; checkTriangle tests
    // it per triangle.
    const bool fits = mesh.triangleModes.size() == triangles && mesh.trianglePatterns.size() == triangles &&
                      mesh.triangleEdges.size() == 3 * triangles &&
                      mesh.facePairRestAngles.size() == static_cast<std::size_t>(mesh.facePairCount()) &&
                      mesh.vertexOwners.size() == static_cast<std::size_t>(mesh.vertexCount()) &&
                      mesh.uCoords.size() == mesh.vCoords.size();
    return fits ? MeshFault::kNone : MeshFault::kLengthMismatch;
}

MeshFault checkValues(const MeshGeometry& mesh) {
    const auto finite = [](const std::vector<double>& values) {
        return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); });
    };
    if (!finite(mesh.positions) || !finite(mesh.uCoords) || !finite(mesh.vCoords) ||
        !finite(mesh.facePairRestAngles)) {
        return MeshFault::kNonFiniteValue;
    }
    const auto negative = [](int id) { return id < 0; };
    if (std::any_of(mesh.vertexOwners.begin(), mesh.vertexOwners.end(), negative) ||
        std::any_of(mesh.trianglePatterns.begin(), mesh.trianglePatterns.end(), negative)) {
        return MeshFault::kNegativeOwnerOrPattern;
    }
    return MeshFault::kNone;
}

// Vertex ids in range and pairwise distinct for `count` ids from `first`.
MeshFault checkVertexIds(const int* first, int count, std::size_t vertexCount) {
    for (int i = 0; i < count; ++i) {
        if (!inRange(first[i], vertexCount)) {
            return MeshFault::kVertexOutOfRange;
        }
        // The search covers only the ids before i and returns first + i when none is equal. For
        // ids 5, 7, 5 it stops at index 0 when i is 2, which reveals the repeat.
        if (std::find(first, first + i, first[i]) != first + i) {
            return MeshFault::kRepeatedVertex;
        }
    }
    return MeshFault::kNone;
}

MeshFault checkTriangle(const MeshGeometry& mesh, std::size_t t) {
    const auto vertexCount = static_cast<std::size_t>(mesh.vertexCount());
    if (const MeshFault fault = checkVertexIds(&mesh.triangles[3 * t], 3, vertexCount);
        fault != MeshFault::kNone) {
        return fault;
    }
    // Settled before readsUVs is asked, which would count a negative mode as reading UVs.
    const int mode = mesh.triangleModes[t];
    if (mode < 0 || mode > 4) {
        return MeshFault::kBadRestShapeMode;
    }
    const auto edgeCount = static_cast<std::size_t>(mesh.edgeCount());
    for (std::size_t corner = 0; corner < 3; ++corner) {
        const int edge = mesh.triangleEdges[3 * t + corner];
        if (edge >= 0 && !inRange(edge, edgeCount)) {
            return MeshFault::kEdgeOutOfRange;
        }
    }
    if (readsUVs(mode)) {
        // Only as many ids as this triangle needs are demanded: triangle 2 needs 9. Triangles with
        // modes 3 or 4 at the end of the mesh may go without.
        if (mesh.triangleUVs.size() < 3 * t + 3) {
            return MeshFault::kLengthMismatch;
        }
        const auto uvCount = static_cast<std::size_t>(mesh.uvCount());
        for (std::size_t corner = 0; corner < 3; ++corner) {
            if (!inRange(mesh.triangleUVs[3 * t + corner], uvCount)) {
                return MeshFault::kUVOutOfRange;
            }
        }
    }
    return MeshFault::kNone;
}

MeshFault checkTriangles(const MeshGeometry& mesh) {
    for (std::size_t t = 0; t < static_cast<std::size_t>(mesh.triangleCount()); ++t) {
        if (const MeshFault fault = checkTriangle(mesh, t); fault != MeshFault::kNone) {
            return fault;
        }
    }
    return MeshFault::kNone;
}

MeshFault checkEdges(const MeshGeometry& mesh) {
    const auto vertexCount = static_cast<std::size_t>(mesh.vertexCount());
    for (std::size_t e = 0; e < static_cast<std::size_t>(mesh.edgeCount()); ++e) {
        if (const MeshFault fault = checkVertexIds(&mesh.edges[2 * e], 2, vertexCount);
            fault != MeshFault::kNone) {
            return fault;
        }
    }
    return MeshFault::kNone;
}

MeshFault checkFacePairs(const MeshGeometry& mesh) {
    const auto triangleCount = static_cast<std::size_t>(mesh.triangleCount());
    for (std::size_t pair = 0; pair < static_cast<std::size_t>(mesh.facePairCount()); ++pair) {
        const int first = mesh.facePairs[2 * pair];
        const int second = mesh.facePairs[2 * pair + 1];
        // Both ids must be in range before they are used to look up corners in the triangle list.
        if (!inRange(first, triangleCount) || !inRange(second, triangleCount)) {
            return MeshFault::kTriangleOutOfRange;
        }
        // Two triangles on the same three corners would couple their common opposite vertex with itself.
        const auto element = findBendElement(mesh.triangles, first, second);
        if (!element || (*element)[0] == (*element)[3]) {
            return MeshFault::kUnsharedFacePair;
        }
    }
    return MeshFault::kNone;
}

MeshFault checkMeanEdgeLength(const MeshGeometry& mesh) {
    const double length = meanRestEdgeLength(mesh);
    // Finite coordinates do not guarantee a finite length: a difference of 1e200 overflows when
    // squared.
    return std::isfinite(length) && length > 0.0 ? MeshFault::kNone : MeshFault::kZeroMeanEdgeLength;
}

} // namespace

MeshFault validateMesh(const MeshGeometry& mesh) {
    // Each check relies on the ones before it: counts before lengths, lengths before ids, ids before shapes.
    for (const auto check : {checkCounts, checkLengths, checkValues, checkTriangles, checkEdges,
                             checkFacePairs, checkMeanEdgeLength}) {
        if (const MeshFault fault = check(mesh); fault != MeshFault::kNone) {
            return fault;
        }
    }
    return MeshFault::kNone;
}
