#pragma once

#include "solver/collision/CollisionRelations.h"

#include <cstddef>
#include <vector>

// One relation node between two collision objects as the solver node found it: the table rows or columns
// of its two ends and whether they may collide. Relations apply in the order found, so that the last one
// for a pair decides; a link whose row or column lies outside the table is left out.
struct RelationLink {
    int row;
    int column;
    bool collision;
};

// What one cloth's entry says about its own collisions.
struct ClothCollisionSwitches {
    bool intraClothCollision = true;
    bool interClothCollision = true;
    // The cloth is held at its supplied state in this evaluation.
    bool held = false;
};

// The cloth x cloth table, symmetric, one row and column per cloth: every pair on, then the relations, then
// the switches, which a relation cannot overrule. Intra off takes the cloth's diagonal; inter off takes its
// pairs with every other cloth and leaves its diagonal to intra, so that a cloth kept apart from the others
// still folds onto itself. With `separateHeld`, no two held cloths collide, a held cloth with itself
// included: nothing moves them, so they cannot resolve a contact.
CollisionRelationTable clothRelationTable(const std::vector<ClothCollisionSwitches>& cloths,
                                          const std::vector<RelationLink>& relations, bool separateHeld);

// The cloth x collider table: a row per cloth, an entry per collider, every pair on but those the relations
// (cloth row, collider column) switch.
CollisionRelationTable colliderRelationTable(std::size_t clothCount, std::size_t colliderCount,
                                             const std::vector<RelationLink>& relations);
