/*
 * Wires two colliders into a relation node and checks that its "collision" value can be read at
 * the current time and at another one, and that the wiring leads back to the collider.
 */
#include "NodeScene.h"

#include <maya/MDGContext.h>
#include <maya/MPlugArray.h>

namespace {

using CollisionRelationTest = NodeScene;

TEST_F(CollisionRelationTest, JoinsTwoObjectsAndAnswersEveryRequest) {
    const MObject relation = create("wfCollisionRelation", "relation");
    const MObject first = create("wfColliderShape", "firstShape");
    const MObject second = create("wfColliderShape", "secondShape");
    ASSERT_TRUE(wfhost::connectPlugs(plug(first, "collisionRelation"), plug(relation, "object1")));
    // "obj2" and "col" are short names, so this also checks that they reach the same plugs as the
    // long ones.
    ASSERT_TRUE(wfhost::connectPlugs(plug(second, "collisionRelation"), plug(relation, "obj2")));
    MStatus status;
    EXPECT_TRUE(plug(relation, "collision").asBool(MDGContext::fsNormal, &status));
    EXPECT_TRUE(status);
    ASSERT_TRUE(plug(relation, "col").setValue(false));
    EXPECT_FALSE(plug(relation, "collision").asBool(MDGContext(MTime(10.0, MTime::kFilm))));
    MPlugArray sources;
    plug(relation, "obj2").connectedTo(sources, true, false);
    ASSERT_EQ(sources.length(), 1u);
    EXPECT_EQ(sources[0].node(), second);
    EXPECT_TRUE(errors().empty());
}

} // namespace
