#pragma once

#include <cstdint>
#include <span>

// What must stay the same for the solver to move a collider's points rather than rebuild its set: the
// counts and a fingerprint of which vertices each polygon joins. Equal counts alone do not tell two meshes
// apart, nor a mesh whose polygons were rebuilt over the same vertices.
struct ColliderTopology {
    int polygonCount = 0;
    int edgeCount = 0;
    int vertexCount = 0;
    std::uint64_t connectivity = 0;

    bool operator==(const ColliderTopology&) const = default;
};

// A 64-bit FNV-1a hash of the polygon sizes and the vertex ids in polygon order.
std::uint64_t connectivityFingerprint(std::span<const int> polygonCounts,
                                      std::span<const int> polygonVertices);
