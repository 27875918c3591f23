#pragma once

#include <cstdint>
#include <vector>

// A set of mesh vertices that remembers its members in insertion order: a bit per vertex for membership
// and a list for walking the members, so that clearing and walking cost what the set holds, not the mesh.
// The member list doubles as the queue of a breadth-first fill.
class VertexSet {
public:
    // Empties the set and sizes it for vertices 0 to vertexCount - 1.
    void resize(int vertexCount);
    void clear();

    // False when v is already in the set or outside the mesh.
    bool insert(int v);
    bool contains(int v) const {
        return v >= 0 && v < vertexCount_ && (bits_[static_cast<std::size_t>(v) / 32] >> (v % 32)) & 1u;
    }
    int size() const { return static_cast<int>(members_.size()); }
    // In insertion order.
    const std::vector<int>& members() const { return members_; }

    // Becomes a copy of `other`.
    void assign(const VertexSet& other);
    // Becomes the vertices v, in index order, that it does not hold and for which belongs(v) is true.
    template <typename Belongs> void complementWithin(Belongs belongs) {
        std::vector<int> outside;
        for (int v = 0; v < vertexCount_; ++v) {
            if (!contains(v) && belongs(v)) {
                outside.push_back(v);
            }
        }
        clear();
        for (const int v : outside) {
            insert(v);
        }
    }

private:
    int vertexCount_ = 0;
    std::vector<std::uint32_t> bits_;
    std::vector<int> members_;
};
