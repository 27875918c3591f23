// Builds the cloth x cloth and cloth x collider relation tables from switches and relation links.
#include "nodes/solver/CollisionRelationTables.h"

namespace {

// The sign is tested before the cast, so a link end of -1 is refused and callers may cast an
// accepted index to std::size_t without checking it again.
bool inside(int index, std::size_t count) {
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

void setPair(CollisionRelationTable& table, std::size_t i, std::size_t j, bool value) {
    table[i][j] = value;
    table[j][i] = value;
}

} // namespace

CollisionRelationTable clothRelationTable(const std::vector<ClothCollisionSwitches>& cloths,
                                          const std::vector<RelationLink>& relations, bool separateHeld) {
    const std::size_t n = cloths.size();
    CollisionRelationTable table(n, std::vector<bool>(n, true));
    for (const RelationLink& link : relations) {
        if (inside(link.row, n) && inside(link.column, n)) {
            setPair(table, static_cast<std::size_t>(link.row), static_cast<std::size_t>(link.column),
                    link.collision);
        }
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (!cloths[k].intraClothCollision) {
            table[k][k] = false;
        }
        // Starting at k + 1 visits each pair once and spares the diagonal. With three cloths and
        // inter off on cloth 1 alone, k = 0 clears pair (0, 1), k = 1 clears pair (1, 2), and (0,
        // 2) keeps its value.
        for (std::size_t l = k + 1; l < n; ++l) {
            if (!cloths[k].interClothCollision || !cloths[l].interClothCollision) {
                setPair(table, k, l, false);
            }
        }
    }
    if (separateHeld) {
        for (std::size_t j = 0; j < n; ++j) {
            // Starting at j rather than j + 1 takes in the diagonal, which is how a held cloth
            // loses its self-collision.
            for (std::size_t k = j; k < n; ++k) {
                if (cloths[j].held && cloths[k].held) {
                    setPair(table, j, k, false);
                }
            }
        }
    }
    return table;
}

CollisionRelationTable colliderRelationTable(std::size_t clothCount, std::size_t colliderCount,
                                             const std::vector<RelationLink>& relations) {
    CollisionRelationTable table(clothCount, std::vector<bool>(colliderCount, true));
    for (const RelationLink& link : relations) {
        if (inside(link.row, clothCount) && inside(link.column, colliderCount)) {
            // Rows are cloths and columns are colliders, so there is no mirrored entry to write as
            // setPair does.
            table[static_cast<std::size_t>(link.row)][static_cast<std::size_t>(link.column)] = link.collision;
        }
    }
    return table;
}
