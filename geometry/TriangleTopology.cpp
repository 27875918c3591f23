// Edges, face pairs and triangle edges of a triangle list, numbered the way the host numbers a mesh's.
#include "geometry/TriangleTopology.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The smaller id goes in the low half and the larger in the high half, so sides 3 to 7 and 7 to 3
// share one key. Both are made unsigned before packing, so no sign bits spill into the other half.
std::uint64_t undirectedKey(int a, int b) {
    const auto low = static_cast<std::uint32_t>(std::min(a, b));
    const auto high = static_cast<std::uint32_t>(std::max(a, b));
    return (std::uint64_t{high} << 32) | low;
}

// The edge of each triangle side (-1 for a side with equal ends); fills `edges` in first-seen order.
std::vector<int> numberSides(const std::vector<int>& triangles, std::size_t triangleCount,
                             std::vector<int>& edges) {
    std::vector<int> sideEdges(3 * triangleCount, -1);
    std::unordered_map<std::uint64_t, int> edgeOfKey;
    // Where two triangles share each edge there are 3n / 2 edges; this only sizes the table, and
    // more edges still fit.
    edgeOfKey.reserve(3 * triangleCount / 2 + 1);
    for (std::size_t side = 0; side < sideEdges.size(); ++side) {
        const int a = triangles[side];
        // The last side of a triangle wraps to its first corner: side 5 runs from entry 5 back to
        // entry 3.
        const int b = triangles[side % 3 == 2 ? side - 2 : side + 1];
        if (a == b) {
            continue;
        }
        // A known key keeps its number. A new one takes the count of edges so far, so its two ends
        // must be appended before the next side is looked up.
        const auto [entry, isNew] =
            edgeOfKey.try_emplace(undirectedKey(a, b), static_cast<int>(edges.size() / 2));
        if (isNew) {
            edges.push_back(a);
            edges.push_back(b);
        }
        sideEdges[side] = entry->second;
    }
    return sideEdges;
}

// The triangles around each edge, ascending and each once, as offsets into one list.
struct EdgeFaces {
    std::vector<int> first;
    std::vector<int> faces;
};

// Works as a counting sort: count the faces of each edge, sum the counts into offsets, then place
// the faces. Both passes must skip the same sides, or the offsets would not fit what is written.
EdgeFaces collectEdgeFaces(const std::vector<int>& sideEdges, std::size_t edgeCount) {
    EdgeFaces result;
    result.first.assign(edgeCount + 1, 0);
    // A triangle lists an edge once even when two of its sides run along it.
    const auto repeatsEarlierSide = [&sideEdges](std::size_t side) {
        // In triangle 4, 9, 4 the sides 4-9 and 9-4 are one edge, so the second is skipped and the
        // triangle is not paired with itself.
        const std::size_t corner = side % 3;
        return (corner >= 1 && sideEdges[side - 1] == sideEdges[side]) ||
               (corner == 2 && sideEdges[side - 2] == sideEdges[side]);
    };
    for (std::size_t side = 0; side < sideEdges.size(); ++side) {
        if (sideEdges[side] >= 0 && !repeatsEarlierSide(side)) {
            ++result.first[static_cast<std::size_t>(sideEdges[side]) + 1];
        }
    }
    // Counts were stored one slot late, so the sums turn them into starts: counts 2, 1, 2 give
    // offsets 0, 2, 3, 5.
    for (std::size_t e = 0; e < edgeCount; ++e) {
        result.first[e + 1] += result.first[e];
    }
    result.faces.resize(static_cast<std::size_t>(result.first[edgeCount]));
    // The write positions advance in a copy, which leaves `first` intact for the reader. Sides are
    // walked in triangle order, which keeps each edge's faces ascending.
    std::vector<int> fill(result.first.begin(), result.first.end() - 1);
    for (std::size_t side = 0; side < sideEdges.size(); ++side) {
        if (sideEdges[side] >= 0 && !repeatsEarlierSide(side)) {
            result.faces[static_cast<std::size_t>(fill[static_cast<std::size_t>(sideEdges[side])]++)] =
                static_cast<int>(side / 3);
        }
    }
    return result;
}

} // namespace

void deriveTriangleTopology(MeshGeometry& mesh, const RestAngleLookup& restAngle) {
    const std::size_t triangleCount = mesh.triangles.size() / 3;
    mesh.edges.clear();
    mesh.facePairs.clear();
    mesh.facePairRestAngles.clear();
    const std::vector<int> sideEdges = numberSides(mesh.triangles, triangleCount, mesh.edges);
    const std::size_t edgeCount = mesh.edges.size() / 2;

    const EdgeFaces edgeFaces = collectEdgeFaces(sideEdges, edgeCount);
    for (std::size_t e = 0; e < edgeCount; ++e) {
        const int* faces = edgeFaces.faces.data() + edgeFaces.first[e];
        const int count = edgeFaces.first[e + 1] - edgeFaces.first[e];
        // A border edge with one face gives no pair; an edge with faces 2, 5, 8 gives (2, 5), (2,
        // 8) and (5, 8).
        for (int i = 0; i < count; ++i) {
            for (int j = i + 1; j < count; ++j) {
                mesh.facePairs.push_back(faces[i]);
                mesh.facePairs.push_back(faces[j]);
                mesh.facePairRestAngles.push_back(restAngle ? restAngle(faces[i], faces[j]) : 0.0);
            }
        }
    }

    mesh.triangleEdges.resize(3 * triangleCount);
    for (std::size_t t = 0; t < triangleCount; ++t) {
        const int* sides = &sideEdges[3 * t];
        // Triangle 4, 9, 4 gets -1 throughout here, although its edge 4-9 stays in `edges` and the
        // triangle still takes part in the face pairs.
        const bool threeEdges = sides[0] >= 0 && sides[1] >= 0 && sides[2] >= 0 && sides[0] != sides[1] &&
                                sides[1] != sides[2] && sides[0] != sides[2];
        for (std::size_t k = 0; k < 3; ++k) {
            mesh.triangleEdges[3 * t + k] = threeEdges ? sides[k] : -1;
        }
    }
}
