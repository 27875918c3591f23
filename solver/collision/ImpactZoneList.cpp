// Impact zones kept end to end in storage that survives from one fail-safe iteration to the next.
#include "solver/collision/ImpactZoneList.h"

#include <algorithm>
#include <cstddef>

void ImpactZoneList::reserve(int vertexCount) {
    const std::size_t n = static_cast<std::size_t>(std::max(vertexCount, 0));
    members.reserve(n);
    offsets.reserve(n + 1);
}

void ImpactZoneList::clear() {
    members.clear();
    offsets.assign(1, 0);
}

std::span<const int> ImpactZoneList::zone(int z) const {
    return std::span<const int>(members).subspan(static_cast<std::size_t>(offsets[z]),
                                                 static_cast<std::size_t>(offsets[z + 1] - offsets[z]));
}

bool ImpactZoneList::holds(std::span<const int> candidate) const {
    if (candidate.empty()) {
        return false;
    }
    // The zones are ordered by their lowest member and no two share one: only one zone can match.
    const auto closed = std::span<const int>(offsets).first(static_cast<std::size_t>(count()));
    const auto start = std::lower_bound(closed.begin(), closed.end(), candidate.front(),
                                        [this](int offset, int lowest) { return members[offset] < lowest; });
    if (start == closed.end()) {
        return false;
    }
    const std::span<const int> found = zone(static_cast<int>(start - closed.begin()));
    return std::ranges::equal(found, candidate);
}

std::span<const int> ImpactZoneList::openZone() const {
    return std::span<const int>(members).subspan(static_cast<std::size_t>(offsets.back()));
}

void ImpactZoneList::closeZone() {
    std::sort(members.begin() + offsets.back(), members.end());
    offsets.push_back(static_cast<int>(members.size()));
}
