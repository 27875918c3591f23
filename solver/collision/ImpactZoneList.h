#pragma once

#include <span>
#include <vector>

// The impact zones of one fail-safe iteration, stored end to end so that rebuilding them in every
// iteration reuses the same storage: zone z holds members[offsets[z]] up to members[offsets[z + 1]].
// Every zone lists its members ascending, and the zones follow one another by their lowest member.
class ImpactZoneList {
public:
    // Room for zones over `vertexCount` vertices: the zones are disjoint, so filling them never grows it.
    void reserve(int vertexCount);
    void clear();

    int count() const { return static_cast<int>(offsets.size()) - 1; }
    std::span<const int> zone(int z) const;
    // Whether one of the zones has exactly these members (ascending).
    bool holds(std::span<const int> members) const;

    // Appends a zone: add its members, then close it, which sorts them.
    void addMember(int v) { members.push_back(v); }
    // The members added since the last zone was closed, in the order they were added.
    std::span<const int> openZone() const;
    void closeZone();

    bool operator==(const ImpactZoneList&) const = default;

private:
    std::vector<int> members;
    std::vector<int> offsets{0};
};
