/*
 * Checks the storage side of CollisionHandler: how its lists give memory back over successive
 * resets, and that boxes and buckets follow the colliders and the hash size. setClothMesh has to
 * come before the per-vertex lists are used, and setColliders before the collider boxes are read.
 */
#include "solver/collision/CollisionHandler.h"

#include <gtest/gtest.h>

#include "solver/collision/ColliderSet.h"
#include "tests/solver/ColliderMeshes.h"

namespace {

TEST(CollisionHandlerSetupTest, IndexListsShrinkBackToTwentyAndContactListsToFiveAfterAnEmptyRound) {
    IntList grown;
    for (int k = 0; k < 80; ++k) {
        grown.append(k);
    }
    grown.reset();
    EXPECT_EQ(grown.count(), 0);
    EXPECT_EQ(grown.capacity(), 80) << "a list as full as in its last round keeps its block";
    grown.reset();
    EXPECT_EQ(grown.capacity(), 20);
    // Fifteen entries fit the smallest block, so reset has nothing to give back.
    IntList small;
    for (int k = 0; k < 15; ++k) {
        small.append(k);
    }
    small.reset();
    EXPECT_EQ(small.capacity(), 20);

    const int triangles[3] = {0, 1, 2};
    const int edges[6] = {0, 1, 1, 2, 2, 0};
    CollisionHandler handler;
    EXPECT_TRUE(handler.sharpFeature);
    handler.setClothMesh(3, 1, triangles, 3, edges);
    for (int v = 0; v < 3; ++v) {
        for (int k = 0; k < 12; ++k) {
            handler.vertexContacts[v].append(bary{});
        }
        EXPECT_EQ(handler.vertexPriorityMax[v], 0.0);
        EXPECT_EQ(handler.edgePriorityMax[v], 0.0);
    }
    // The first reset ends a round with 12 contacts per vertex, the second an empty one, which
    // brings the capacity down to 5.
    handler.resetContacts();
    handler.resetContacts();
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(handler.vertexContacts[v].count(), 0);
        EXPECT_EQ(handler.vertexContacts[v].capacity(), 5) << "an empty round gives the block back";
    }
    // Reading an empty list yields a placeholder whose distance of 1e10 loses against any real
    // contact.
    const bary& fallback = handler.vertexContacts[0].at(0);
    EXPECT_EQ(fallback.element, -1);
    EXPECT_EQ(fallback.weight[1], -1.0);
    EXPECT_EQ(fallback.distance, 1e10);
    EXPECT_EQ(fallback.kind, -1);
}

TEST(CollisionHandlerSetupTest, CollidersGetClearedBoxesAndHashSizeTables) {
    const double center[3] = {0, 0, 0};
    const double half[3] = {1, 1, 1};
    ColliderSet set;
    set.build({boxCollider(center, half)});
    CollisionHandler handler;
    handler.setColliders(set);
    // A box has 6 * 2 = 12 triangles, and 12 sides plus 6 face diagonals make 18 edges.
    EXPECT_EQ(handler.colliderTriangleBoxes.size(), 12u);
    EXPECT_EQ(handler.colliderEdgeBoxes.size(), 18u);
    EXPECT_EQ(handler.colliderVertexBoxes.size(), 8u);
    EXPECT_FALSE(handler.colliderEdgeBoxes[3].valid);
    handler.setHashSize(7);
    EXPECT_EQ(handler.hashSize, 7);
    EXPECT_EQ(handler.colliderEdgeBuckets[6].count(), 0);
    handler.setHashSize(0);
    EXPECT_EQ(handler.colliderEdgeBuckets, nullptr);
}

} // namespace
