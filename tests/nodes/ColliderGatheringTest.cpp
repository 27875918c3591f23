// Collider meshes wired to the solver node reach the solver as one collider set, rebuilt only when the
// colliders' sources or topologies change; relation nodes and the cloths' switches give the two tables.
#include "SolverScene.h"

#include "solver/ClothSolver.h"

#include <maya/MDagPath.h>
#include <maya/MFnMatrixData.h>

#include <wfhost/HostControl.h>

#include "../host/MeshFixtures.h"

#include <cmath>
#include <limits>

namespace {

// A unit square at height y, its corners in the order given.
MObject square(double y, std::vector<int> corners = {0, 1, 2, 3}) {
    return makeMesh({{0, y, 0}, {1, y, 0}, {1, y, 1}, {0, y, 1}}, {corners});
}

class ColliderGatheringTest : public SolverScene {
protected:
    void SetUp() override {
        SolverScene::SetUp();
        cloth = addGridCloth(2, 2, 1.0, 0, "cloth");
        settle();
    }
    // The solver node builds once more after its first build; gatherings after this one meet one solver.
    void settle() {
        build();
        build();
    }
    // A mesh shape under a transform of its own.
    MObject addShape(const MObject& mesh, const std::string& name) {
        const MObject shape = create("mesh", (name + "Shape").c_str());
        EXPECT_TRUE(plug(shape, "inMesh").setValue(mesh));
        return shape;
    }
    static MObject transformOf(const MObject& shape) {
        MDagPath path;
        MDagPath::getAPathTo(shape, path);
        return path.transform();
    }
    static MPlug worldMesh(const MObject& shape) { return plug(shape, "worldMesh").elementByLogicalIndex(0); }
    // A collider node on the shape's world mesh, its points not pushed out.
    MObject addCollider(const MObject& shape, const std::string& name) {
        const MObject node = create("wfColliderShape", name.c_str());
        EXPECT_TRUE(plug(node, "offset").setValue(0.0));
        EXPECT_TRUE(wfhost::connectPlugs(worldMesh(shape), plug(node, "input")));
        return node;
    }
    MPlug colliderElement(unsigned index) const {
        return plug(solverNode, "collider").elementByLogicalIndex(index);
    }
    void feed(const MObject& colliderNode, unsigned index) {
        ASSERT_TRUE(wfhost::connectPlugs(plug(colliderNode, "output"), colliderElement(index)));
    }
    void gather(const MDGContext& context = MDGContext::fsNormal) {
        build([&](SolverProbe& probe, MDataBlock&) { probe.gatherColliders(context); });
    }
    const ColliderSet& set() const { return core().colliders; }
    std::vector<double> points() const {
        const double* current = set().currentPositions();
        return std::vector<double>(current, current + 3 * set().vertexCount);
    }
    bool stillSinceBuild() const {
        return std::all_of(set().pointDisplacements.begin(), set().pointDisplacements.end(),
                           [](double d) { return d == 0.0; });
    }
    static void relate(const MObject& a, const MObject& b, bool collision) {
        const MObject relation = create("wfCollisionRelation");
        ASSERT_TRUE(wfhost::connectPlugs(plug(a, "collisionRelation"), plug(relation, "object1")));
        ASSERT_TRUE(wfhost::connectPlugs(plug(b, "collisionRelation"), plug(relation, "object2")));
        ASSERT_TRUE(plug(relation, "collision").setValue(collision));
    }

    MObject cloth;
};

// A host mesh wired straight in collides where its transform puts it, as a new collider node would.
TEST_F(ColliderGatheringTest, PlainMeshCollidesInWorldSpaceWithTheDefaults) {
    const MObject shape = addShape(square(0.0), "plane");
    ASSERT_TRUE(plug(transformOf(shape), "translateY").setValue(20.0));
    ASSERT_TRUE(wfhost::connectPlugs(worldMesh(shape), colliderElement(0)));
    gather();
    ASSERT_EQ(set().vertexCount, 4);
    EXPECT_EQ(set().triangleCount, 2);
    EXPECT_EQ(set().edgeCount, 5);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(points()[3 * p + 1], 20.0) << p;
    }
    ASSERT_EQ(set().entries.size(), 1u);
    EXPECT_TRUE(set().entries[0].active);
    EXPECT_EQ(set().entries[0].friction, 0.0);
    EXPECT_EQ(set().entries[0].priority, 1);
    EXPECT_EQ(set().collideFlags, std::vector<std::uint8_t>(4, 1));
    EXPECT_EQ(set().frictionValues, std::vector<double>(4, 1.0));
    EXPECT_EQ(set().priorityValues, std::vector<double>(4, 1.0));
    // Every triangle turns along the square's normal (its corners 0, 1, 2, 3 run about -y), and every edge
    // names the triangles beside it.
    for (int t = 0; t < 2; ++t) {
        EXPECT_LT(set().triangleNormal(t).y, -0.99) << t;
    }
    int inner = 0;
    for (int e = 0; e < set().edgeCount; ++e) {
        inner += set().edgeTriangles[2 * e + 1] >= 0 ? 1 : 0;
        EXPECT_GE(set().edgeTriangles[2 * e], 0);
    }
    EXPECT_EQ(inner, 1) << "only the diagonal has two triangles";
}

// Values and maps are read at every gathering; a map that ends early gives the rest of the points the
// collider node's fill values.
TEST_F(ColliderGatheringTest, ValuesAndMapsReachTheSolverAtEveryUpdate) {
    const MObject node = addCollider(addShape(square(0.0), "ground"), "collider");
    feed(node, 0);
    gather();
    ASSERT_EQ(set().vertexCount, 4);
    EXPECT_EQ(set().collideFlags, std::vector<std::uint8_t>(4, 1)) << "the node filled its maps";
    ASSERT_TRUE(plug(node, "friction").setValue(500.0));
    ASSERT_TRUE(plug(node, "priority").setValue(3));
    setDoubles(plug(node, "collisionMap"), {0.5, 0.4999, std::numeric_limits<double>::quiet_NaN(), 1.0});
    setDoubles(plug(node, "frictionMap"), {0.25});
    setDoubles(plug(node, "priorityMap"), {2.0, 0.0});
    setInts(plug(node, "collisionRegionMap"), {4, 0, 0, 7});
    gather();
    EXPECT_TRUE(stillSinceBuild()) << "an update, the points unmoved";
    EXPECT_EQ(set().collideFlags, (std::vector<std::uint8_t>{1, 0, 0, 1}));
    EXPECT_EQ(set().frictionValues, (std::vector<double>{0.25, 1, 1, 1}));
    EXPECT_EQ(set().priorityValues, (std::vector<double>{5, 3, 3, 3}));
    EXPECT_EQ(set().regionIds, (std::vector<int>{4, 0, 0, 7}));
    EXPECT_DOUBLE_EQ(set().entries[0].friction, 0.5);
    EXPECT_EQ(set().entries[0].priority, 3);

    // Switched off, the collider stops colliding without a rebuild.
    ASSERT_TRUE(plug(node, "active").setValue(false));
    gather();
    EXPECT_FALSE(set().entries[0].active);
    EXPECT_FALSE(set().triangleTakesPart(0));
}

TEST_F(ColliderGatheringTest, TopologyOrSourceChangesRebuildAndMovesUpdate) {
    const MObject shape = addShape(square(0.0), "ground");
    const MObject node = addCollider(shape, "collider");
    feed(node, 0);
    gather();
    ASSERT_EQ(set().vertexCount, 4);

    ASSERT_TRUE(plug(transformOf(shape), "translateZ").setValue(2.0));
    gather();
    EXPECT_EQ(set().displacement(1).z, 2.0) << "moved: an update";

    // The same counts over other polygons rebuild: an update would move the old triangles.
    ASSERT_TRUE(plug(shape, "inMesh").setValue(square(1.0, {1, 2, 3, 0})));
    gather();
    EXPECT_TRUE(stillSinceBuild());
    EXPECT_EQ(points()[1], 1.0);

    ASSERT_TRUE(plug(shape, "inMesh")
                    .setValue(makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {2, 0, 0}, {2, 0, 1}},
                                       {{0, 1, 2, 3}, {1, 4, 5, 2}})));
    gather();
    EXPECT_EQ(set().vertexCount, 6) << "a polygon added: a rebuild";

    // A new solver starts with no collider: the first gathering after its build rebuilds.
    ASSERT_TRUE(plug(solverNode, "forceUpdate").setValue(true));
    gather();
    EXPECT_EQ(set().vertexCount, 6);

    ASSERT_TRUE(wfhost::disconnectPlugs(plug(node, "output"), colliderElement(0)));
    gather();
    EXPECT_EQ(set().vertexCount, 0) << "the last collider gone: the set is cleared";
    EXPECT_TRUE(set().entries.empty());
}

// Two colliders of the same counts that swap elements are rebuilt, so that each keeps its own triangles.
TEST_F(ColliderGatheringTest, CollidersExchangingPlacesRebuild) {
    const MObject low = addCollider(addShape(square(0.0), "low"), "lowCollider");
    const MObject high = addCollider(addShape(square(5.0), "high"), "highCollider");
    feed(low, 0);
    feed(high, 1);
    gather();
    EXPECT_EQ(points()[1], 0.0);
    ASSERT_TRUE(wfhost::disconnectPlugs(plug(low, "output"), colliderElement(0)));
    ASSERT_TRUE(wfhost::disconnectPlugs(plug(high, "output"), colliderElement(1)));
    feed(high, 0);
    feed(low, 1);
    gather();
    EXPECT_TRUE(stillSinceBuild());
    EXPECT_EQ(points()[1], 5.0);
    EXPECT_EQ(points()[13], 0.0);
}

// An element without polygons takes no record and no column; the others keep their order.
TEST_F(ColliderGatheringTest, MeshesWithoutPolygonsAreNotCounted) {
    const MObject empty = addShape(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}), "empty");
    ASSERT_TRUE(wfhost::connectPlugs(worldMesh(empty), colliderElement(0)));
    gather();
    EXPECT_TRUE(set().entries.empty()) << "nothing reaches the solver";
    feed(addCollider(addShape(square(3.0), "ground"), "collider"), 2);
    gather();
    ASSERT_EQ(set().entries.size(), 1u);
    EXPECT_EQ(points()[1], 3.0);
    ASSERT_EQ(core().colliderRelations.table().size(), 1u);
    EXPECT_EQ(core().colliderRelations.table()[0].size(), 1u);
}

// The frame-stepping strategies gather at the previous frame and at sub-frames: the collider is read there.
TEST_F(ColliderGatheringTest, AGatheringAtAnotherTimeReadsTheColliderThere) {
    const MObject shape = addShape(square(0.0), "ground");
    ASSERT_TRUE(wfhost::connectPlugs(worldMesh(shape), colliderElement(0)));
    const std::string lifted = MFnDependencyNode(transformOf(shape)).name().asChar();
    ASSERT_TRUE(run("createNode animCurveTL -n lift; setAttr -s 2 \"lift.ktv[0:1]\" 1 0 11 10"));
    ASSERT_TRUE(run("connectAttr lift.output " + lifted + ".translateY"));
    gather(MDGContext(MTime(6.0)));
    EXPECT_EQ(points()[1], 5.0);
    gather();
    EXPECT_EQ(points()[1], 0.0) << "at the current time, before the keys move it";
}

TEST_F(ColliderGatheringTest, PointsFollowTheReferenceFrame) {
    feed(addCollider(addShape(square(0.0), "ground"), "collider"), 0);
    MMatrix lifted;
    lifted[3][1] = -10.0;
    const MObject holder = create("testDataHolder");
    ASSERT_TRUE(plug(holder, "placement").setValue(MFnMatrixData().create(lifted)));
    ASSERT_TRUE(wfhost::connectPlugs(plug(holder, "placement"), plug(solverNode, "referenceTransform")));
    gather();
    EXPECT_EQ(points()[1], -10.0);
    EXPECT_TRUE(solver().referenceConnected);
}

// Relations between a cloth and a collider switch exactly that pair; between two colliders, nothing.
TEST_F(ColliderGatheringTest, RelationsSwitchClothColliderPairs) {
    const MObject second = addGridCloth(2, 2, 1.0, 1, "second");
    settle();
    const MObject first = addCollider(addShape(square(0.0), "a"), "firstCollider");
    const MObject other = addCollider(addShape(square(2.0), "b"), "otherCollider");
    feed(first, 0);
    feed(other, 1);
    relate(second, first, false);
    relate(first, other, false);
    relate(cloth, other, true);
    gather();
    const CollisionRelationTable expected{{true, true}, {false, true}};
    EXPECT_EQ(core().colliderRelations.table(), expected);
}

TEST_F(ColliderGatheringTest, ClothTableFollowsSwitchesRelationsAndTheHold) {
    const MObject second = addGridCloth(2, 2, 1.0, 1, "second");
    const MObject third = addGridCloth(2, 2, 1.0, 2, "third");
    settle();
    gather();
    EXPECT_EQ(core().clothRelations.table(), CollisionRelationTable(3, std::vector<bool>(3, true)));

    ASSERT_TRUE(plug(cloth, "intraClothCollision").setValue(false));
    ASSERT_TRUE(plug(second, "interClothCollision").setValue(false));
    relate(cloth, third, false);
    relate(third, third, false);
    gather();
    EXPECT_EQ(core().clothRelations.table(),
              (CollisionRelationTable{{false, false, false}, {false, true, false}, {false, false, false}}))
        << "the second cloth, kept from the others, still collides with itself";
}

TEST_F(ColliderGatheringTest, HeldClothsAreKeptApartOnlyAtTheEvaluatedTime) {
    addGridCloth(2, 2, 1.0, 1, "second");
    addGridCloth(2, 2, 1.0, 2, "third");
    settle();
    const auto holdFirstAndThird = [&](const MDGContext& context) {
        build([&](SolverProbe& probe, MDataBlock&) {
            probe.holdSupplied = true;
            probe.clothEntries[0].updated = true;
            probe.clothEntries[2].updated = true;
            probe.gatherColliders(context);
            probe.holdSupplied = false;
        });
    };
    holdFirstAndThird(MDGContext::fsNormal);
    EXPECT_EQ(core().clothRelations.table(),
              (CollisionRelationTable{{false, true, false}, {true, true, true}, {false, true, false}}))
        << "a held cloth with a simulated one is unaffected";
    holdFirstAndThird(MDGContext(MTime(4.0)));
    EXPECT_EQ(core().clothRelations.table(), CollisionRelationTable(3, std::vector<bool>(3, true)))
        << "at another time held cloths collide";
}

} // namespace
