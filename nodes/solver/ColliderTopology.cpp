// Fingerprints a collider mesh's polygon connectivity.
#include "nodes/solver/ColliderTopology.h"

namespace {

constexpr std::uint64_t kOffsetBasis = 14695981039346656037ull;
constexpr std::uint64_t kPrime = 1099511628211ull;

void mix(std::uint64_t& hash, int value) {
    auto bits = static_cast<std::uint32_t>(value);
    for (int byte = 0; byte < 4; ++byte) {
        hash = (hash ^ (bits & 0xFFu)) * kPrime;
        bits >>= 8;
    }
}

} // namespace

std::uint64_t connectivityFingerprint(std::span<const int> polygonCounts,
                                      std::span<const int> polygonVertices) {
    std::uint64_t hash = kOffsetBasis;
    // The sizes go first, so that the same ids cut into other polygons give another fingerprint.
    for (const int count : polygonCounts) {
        mix(hash, count);
    }
    for (const int vertex : polygonVertices) {
        mix(hash, vertex);
    }
    return hash;
}
