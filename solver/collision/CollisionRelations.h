#pragma once

#include <vector>

// Which cloths collide with which colliders or cloths: one row per cloth, one entry per partner (collider
// or cloth), entry true for a pair that may collide. The tables come from scene nodes; a row or an entry
// that a table lacks (a table never sent, or one shorter than the cloth or collider count) answers true:
// an object without a relation collides with everything.
using CollisionRelationTable = std::vector<std::vector<bool>>;

class CollisionRelations {
public:
    void replace(const CollisionRelationTable& table) {
        if (&table != &rows_) {
            rows_ = table;
        }
    }
    const CollisionRelationTable& table() const { return rows_; }

    // Read by many threads at once during a step; written only between steps.
    bool allows(int row, int entry) const {
        if (row < 0 || entry < 0 || static_cast<std::size_t>(row) >= rows_.size()) {
            return true;
        }
        const std::vector<bool>& partners = rows_[static_cast<std::size_t>(row)];
        return static_cast<std::size_t>(entry) >= partners.size() ||
               partners[static_cast<std::size_t>(entry)];
    }

private:
    CollisionRelationTable rows_;
};
