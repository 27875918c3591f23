/*
 * Concatenates one cloth's mesh record onto another, copying plain values as they are and shifting
 * each kind of index by the number of elements of its target kind that were there before.
 */
#include "solver/MeshGeometry.h"

namespace {

template <typename T> void appendValues(std::vector<T>& into, const std::vector<T>& from) {
    into.insert(into.end(), from.begin(), from.end());
}

void appendIndices(std::vector<int>& into, const std::vector<int>& from, int offset) {
    into.reserve(into.size() + from.size());
    for (const int index : from) {
        into.push_back(index >= 0 ? index + offset : index);
    }
}

} // namespace

MeshGeometry& MeshGeometry::append(const MeshGeometry& other, int clothIndex) {
    // The counts are derived from array lengths, so the offsets have to be read before the first
    // append. With 4 vertices already here, triangle (0, 1, 2) of the other record becomes (4, 5,
    // 6).
    const int vertexOffset = vertexCount();
    const int triangleOffset = triangleCount();
    const int edgeOffset = edgeCount();
    const int uvOffset = uvCount();
    const int patternOffset = patternCount;

    appendValues(triangleModes, other.triangleModes);
    appendValues(positions, other.positions);
    appendIndices(triangles, other.triangles, vertexOffset);
    appendIndices(edges, other.edges, vertexOffset);
    appendIndices(facePairs, other.facePairs, triangleOffset);
    appendIndices(triangleEdges, other.triangleEdges, edgeOffset);
    appendValues(uCoords, other.uCoords);
    appendValues(vCoords, other.vCoords);
    appendIndices(triangleUVs, other.triangleUVs, uvOffset);
    appendValues(facePairRestAngles, other.facePairRestAngles);
    appendIndices(weldPairs, other.weldPairs, vertexOffset);
    appendIndices(trianglePatterns, other.trianglePatterns, patternOffset);
    appendIndices(polygonVertices, other.polygonVertices, vertexOffset);
    appendValues(polygonCounts, other.polygonCounts);
    appendIndices(uvIds, other.uvIds, uvOffset);
    appendValues(uvCounts, other.uvCounts);

    patternCount += other.patternCount;
    // The other record's own owner list is not read; each of its vertices gets clothIndex.
    vertexOwners.insert(vertexOwners.end(), static_cast<std::size_t>(other.vertexCount()), clothIndex);
    return *this;
}
