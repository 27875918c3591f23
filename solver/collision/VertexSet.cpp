// Vertex sets of the region fills: membership bits and the member list kept in step.
#include "solver/collision/VertexSet.h"

void VertexSet::resize(int vertexCount) {
    vertexCount_ = vertexCount > 0 ? vertexCount : 0;
    // The extra word keeps the array non-empty for an empty mesh; 64 vertices get 3 words.
    bits_.assign(static_cast<std::size_t>(vertexCount_) / 32 + 1, 0u);
    members_.clear();
    // No vertex enters twice, so inserts stay within this capacity and a fill can append while
    // walking the list.
    members_.reserve(static_cast<std::size_t>(vertexCount_));
}

void VertexSet::clear() {
    for (const int v : members_) {
        // Clearing the whole word is enough, since every set bit in it belongs to a member.
        bits_[static_cast<std::size_t>(v) / 32] = 0u;
    }
    members_.clear();
}

bool VertexSet::insert(int v) {
    if (v < 0 || v >= vertexCount_ || contains(v)) {
        return false;
    }
    bits_[static_cast<std::size_t>(v) / 32] |= 1u << (v % 32);
    members_.push_back(v);
    return true;
}

void VertexSet::assign(const VertexSet& other) {
    clear();
    for (const int v : other.members_) {
        insert(v);
    }
}
