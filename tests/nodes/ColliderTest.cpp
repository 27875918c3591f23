/*
 * Checks the collider node from the offset formula it applies to each point up to the icon it
 * draws. The fixture feeds a cube's world mesh into a collider node, and the tests then change
 * attributes and read the "output" plug. That read is what makes the node compute, and computing
 * also resizes the painted maps, so several tests read the output only for its effect on the maps.
 * Tests that need an input with no shape behind it, or one that can be emptied, feed a second
 * collider from a data holder node instead.
 */
#include "nodes/constraints/OffsetPoint.h"

#include "NodeScene.h"

#include "tests/host/MeshFixtures.h"

#include <maya/MDGContext.h>
#include <maya/MDagPath.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnMesh.h>
#include <maya/MPointArray.h>

#include <wfhost/DrawCapture.h>

#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using Kind = wfhost::DrawnPrimitive::Kind;

// A unit cube of six quads about the origin.
MObject cubeMesh() {
    // The corner order matters to the tests: corner 0 is all negative, corner 6 all positive and
    // corner 7 is (-0.5, 0.5, 0.5). Each face is wound so that its normal points outwards, which
    // makes a positive offset grow the cube.
    return makeMesh({{-0.5, -0.5, -0.5},
                     {0.5, -0.5, -0.5},
                     {0.5, 0.5, -0.5},
                     {-0.5, 0.5, -0.5},
                     {-0.5, -0.5, 0.5},
                     {0.5, -0.5, 0.5},
                     {0.5, 0.5, 0.5},
                     {-0.5, 0.5, 0.5}},
                    {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}});
}

// The distance moved is the product of the two values, so either may be zero or negative: 0.5 * -2
// moves the point from z = 1 back to z = 0. The last case pairs a NaN offset with a map value of
// 0, because a shortcut that skips zero map values would return 1 there.
TEST(OffsetPointTest, MovesAlongTheNormalByOffsetTimesMapValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double offset;
        double mapValue;
        double expectedZ;
    } cases[] = {{0.3, 1, 1.3}, {0.3, 0, 1}, {0, 5, 1}, {-0.5, 1, 0.5}, {0.5, -2, 0}, {nan, 0, nan}};
    for (const auto& c : cases) {
        const Vector3 moved = weftrix::offsetPoint({2, 3, 1}, {0, 0, 1}, c.offset, c.mapValue);
        // NaN compares unequal to everything, itself included, so this case needs a branch of its
        // own.
        if (std::isnan(c.expectedZ)) {
            EXPECT_TRUE(std::isnan(moved.z)) << "a value that is not a number is not hidden";
        } else {
            EXPECT_EQ(moved.x, 2.0);
            EXPECT_DOUBLE_EQ(moved.z, c.expectedZ) << c.offset << " " << c.mapValue;
        }
    }
}

// Keeps the shape, its transform and the collider apart, so that a test can change the geometry,
// the placement or the node's own attributes independently.
class ColliderTest : public NodeScene {
protected:
    void SetUp() override {
        NodeScene::SetUp();
        shape = create("mesh", "cubeShape");
        ASSERT_TRUE(plug(shape, "inMesh").setValue(cubeMesh()));
        MDagPath shapePath;
        MDagPath::getAPathTo(shape, shapePath);
        // The mesh shape has no placement of its own; tests move the cube through this parent
        // transform.
        cubeTransform = shapePath.transform();
        collider = create("wfColliderShape", "colliderShape");
        // Connecting "worldMesh" rather than the object-space mesh is what lets a change of the
        // transform reach the collider.
        ASSERT_TRUE(
            wfhost::connectPlugs(plug(shape, "worldMesh").elementByLogicalIndex(0), plug(collider, "input")));
    }

    // Pulls the output, computing it if it is dirty, and returns the points as the output mesh
    // stores them. With this fixture they already include the cube's transform.
    MPointArray outputPoints() const {
        MPointArray points;
        MFnMesh(plug(collider, "output").asMObject()).getPoints(points);
        return points;
    }

    MObject shape;
    MObject cubeTransform;
    MObject collider;
};

TEST_F(ColliderTest, TheFirstOutputFillsTheMapsToTheVertexCount) {
    // This read has to come first, since the maps are filled by the compute it causes. Priority
    // starts at 0 while the multiplying maps start at 1, and the region map stays empty.
    EXPECT_EQ(outputPoints().length(), 8u);
    const std::vector<double> ones(8, 1.0);
    EXPECT_EQ(doubles(plug(collider, "collisionMap")), ones);
    EXPECT_EQ(doubles(plug(collider, "frictionMap")), ones);
    EXPECT_EQ(doubles(plug(collider, "offsetMap")), ones);
    EXPECT_EQ(doubles(plug(collider, "priorityMap")), std::vector<double>(8, 0.0));
    EXPECT_TRUE(ints(plug(collider, "collisionRegionMap")).empty());
    EXPECT_TRUE(errors().empty());
}

// Each corner's normal is the mean of its three faces' normals, (+-1, +-1, +-1) / sqrt(3), taken in world
// space, where the transform puts the cube.
TEST_F(ColliderTest, PointsMoveAlongTheWorldNormalsByOffsetTimesMap) {
    plug(cubeTransform, "translateX").setValue(10.0);
    // Eight values match the vertex count, so the compute uses them as they are instead of
    // refilling the map.
    setDoubles(plug(collider, "offsetMap"), {1, 1, 1, 1, 1, 1, 0, -2});
    const MPointArray points = outputPoints();
    const MPointArray input = [&] {
        MPointArray p;
        MFnMesh(cubeMesh()).getPoints(p);
        return p;
    }();
    // The offset is left at its default, which this step takes to be 0.3. Corner 7 has factor -2,
    // so it moves inwards by 2 * 0.1732 on each axis, from (9.5, 0.5, 0.5) to about (9.846, 0.154,
    // 0.154), while corner 6 has factor 0 and stays in place.
    const double step = 0.3 / std::sqrt(3.0);
    const double factors[] = {1, 1, 1, 1, 1, 1, 0, -2};
    for (unsigned i = 0; i < 8; ++i) {
        const MPoint& corner = input[i];
        const MPoint expected(10 + corner.x + factors[i] * step * (corner.x > 0 ? 1 : -1),
                              corner.y + factors[i] * step * (corner.y > 0 ? 1 : -1),
                              corner.z + factors[i] * step * (corner.z > 0 ? 1 : -1));
        EXPECT_NEAR(points[i].distanceTo(expected), 0.0, 1e-12) << i;
    }
    plug(collider, "offset").setValue(0.0);
    EXPECT_NEAR(outputPoints()[0].distanceTo(MPoint(9.5, -0.5, -0.5)), 0.0, 1e-12)
        << "offset 0: input's place";
}

// The maps other than "offsetMap", "friction", "priority" and "active" are read by the solver when it
// gathers; changing them must not make the output compute again. A compute would repair the short
// "collisionMap" that each case leaves before it changes its attribute.
TEST_F(ColliderTest, OnlyInputOffsetAndOffsetMapMakeTheOutputComputeAgain) {
    // Leaves the output computed, so that a later read computes only if the change under test made
    // it dirty.
    outputPoints();
    const std::vector<double> eight(8, 0.25);
    const struct {
        const char* attribute;
        std::function<void(MPlug)> change;
        bool computes;
    } cases[] = {
        {"friction", [](MPlug p) { p.setValue(2.0); }, false},
        {"priority", [](MPlug p) { p.setValue(3); }, false},
        {"active", [](MPlug p) { p.setValue(false); }, false},
        {"frictionMap", [&](MPlug p) { setDoubles(p, eight); }, false},
        {"priorityMap", [&](MPlug p) { setDoubles(p, eight); }, false},
        {"collisionRegionMap",
         [](MPlug p) {
             setInts(p, {1, 2});
         },
         false},
        {"collisionMap", [](MPlug p) { setDoubles(p, {0.5}); }, false},
        {"offset", [](MPlug p) { p.setValue(0.1); }, true},
        {"offsetMap", [&](MPlug p) { setDoubles(p, eight); }, true},
    };
    for (const auto& c : cases) {
        // Shortened again for every case, because a case that computes leaves the map at full
        // length.
        setDoubles(plug(collider, "collisionMap"), {0.5});
        c.change(plug(collider, c.attribute));
        outputPoints();
        // Size 8 shows that a compute repaired the map, size 1 that the read returned the output
        // already held.
        EXPECT_EQ(doubles(plug(collider, "collisionMap")).size(), c.computes ? 8u : 1u) << c.attribute;
    }
}

TEST_F(ColliderTest, ANewVertexCountRefillsEveryPaintedMap) {
    // Brings the maps to eight entries first, so the values painted below have the right length
    // until the mesh changes.
    outputPoints();
    setDoubles(plug(collider, "frictionMap"), {0, 1, 2, 3, 4, 5, 6, 7});
    setDoubles(plug(collider, "priorityMap"), {7, 6, 5, 4, 3, 2, 1, 0});
    ASSERT_TRUE(plug(shape, "inMesh").setValue(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}})));
    EXPECT_EQ(outputPoints().length(), 3u);
    // The painted values are discarded, not cut short: truncating would have left {0, 1, 2} here
    // and {7, 6, 5} in the priority map.
    EXPECT_EQ(doubles(plug(collider, "frictionMap")), std::vector<double>(3, 1.0));
    EXPECT_EQ(doubles(plug(collider, "priorityMap")), std::vector<double>(3, 0.0));
    EXPECT_EQ(doubles(plug(collider, "offsetMap")), std::vector<double>(3, 1.0));
}

// A read at another time gets the offset mesh without reading any map past its end; the maps it repaired
// belong to that evaluation, and the next normal read repairs the node's own.
TEST_F(ColliderTest, AReadAtAnotherTimeNeedsNoMapsOfTheRightLength) {
    MObject value;
    // This must be the first read of the output, as a normal read would already have filled the
    // maps.
    ASSERT_TRUE(plug(collider, "output").getValue(value, MDGContext(MTime(-3.0, MTime::kFilm))));
    EXPECT_EQ(MFnMesh(value).numVertices(), 8);
    EXPECT_EQ(outputPoints().length(), 8u);
    EXPECT_EQ(doubles(plug(collider, "collisionMap")), std::vector<double>(8, 1.0));
    EXPECT_EQ(doubles(plug(collider, "priorityMap")), std::vector<double>(8, 0.0));
}

TEST_F(ColliderTest, AnUnreadableInputShowsItsErrorAndLeavesNoMeshToCollideWith) {
    const MObject holder = create("testDataHolder", "holder");
    ASSERT_TRUE(plug(holder, "mesh").setValue(cubeMesh()));
    const MObject fed = create("wfColliderShape", "fedShape");
    ASSERT_TRUE(wfhost::connectPlugs(plug(holder, "mesh"), plug(fed, "input")));
    MStatus status;
    // A good read first, so that there is an earlier mesh which the failing read could wrongly
    // hand back.
    EXPECT_EQ(MFnMesh(plug(fed, "output").asMObject(MDGContext::fsNormal, &status)).numPolygons(), 6);
    EXPECT_TRUE(status);
    ASSERT_TRUE(plug(holder, "mesh").setValue(MObject::kNullObj));
    const MObject output = plug(fed, "output").asMObject(MDGContext::fsNormal, &status);
    EXPECT_FALSE(status);
    EXPECT_EQ(MFnMesh(output).numPolygons(), 0) << "the last good mesh is gone";
    EXPECT_EQ(errors(), std::vector<std::string>{"Node wfCollider cannot get value\n"});
    // The second error proves that the node tried again; a plug left clean would have added no
    // message.
    plug(fed, "output").asMObject(MDGContext::fsNormal, &status);
    EXPECT_FALSE(status) << "the plug stays dirty, so the next read asks again";
    EXPECT_EQ(errors().size(), 2u);
}

TEST_F(ColliderTest, TheIconStandsAboveTheInputsBoxAndIsTheBoundingBox) {
    plug(cubeTransform, "translateY").setValue(4.0);
    MDagPath path;
    MDagPath::getAPathTo(collider, path);
    const auto capture = wfhost::drawLocator(path, M3dView::kDormant);
    EXPECT_EQ(capture.glError, static_cast<unsigned>(GL_NO_ERROR));
    EXPECT_TRUE(capture.attributesBalanced);
    EXPECT_TRUE(capture.beginEndBalanced);
    const auto lines = capture.ofKind(Kind::Line);
    // A strip of n points draws n - 1 segments, hence 14.
    ASSERT_EQ(lines.size(), 14u) << "a strip through 15 points";
    // The box of the cube is (-0.5, 3.5, -0.5) to (0.5, 4.5, 0.5): the icon's tip is 0.5 above its centre.
    EXPECT_NEAR(lines[0].vertices[0].position.distanceTo(MPoint(0, 4.5 + 0.045, 0)), 0.0, 1e-4);
    for (const auto& line : lines) {
        EXPECT_EQ(line.vertices[0].color, MColor(0, 1, 1));
    }
    const MBoundingBox box = MFnDagNode(path).boundingBox();
    // The box belongs to the icon and not to the cube: it starts at the cube's top, y = 4 + 0.5,
    // is 0.12 wide and 0.09 high, and has no depth.
    EXPECT_NEAR(box.min().distanceTo(MPoint(-0.06, 4.5, 0)), 0.0, 1e-12);
    EXPECT_NEAR(box.max().distanceTo(MPoint(0.06, 4.59, 0)), 0.0, 1e-12);
}

// The holder's mesh comes from a plain data plug, so there is no shape whose box could place the
// icon. It then stands with its foot at the origin, from y = 0 to 0.09.
TEST_F(ColliderTest, WithoutADagSourceTheIconIsAboutTheOrigin) {
    const MObject holder = create("testDataHolder", "holder");
    ASSERT_TRUE(plug(holder, "mesh").setValue(cubeMesh()));
    const MObject fed = create("wfColliderShape", "fedShape");
    ASSERT_TRUE(wfhost::connectPlugs(plug(holder, "mesh"), plug(fed, "input")));
    MDagPath path;
    MDagPath::getAPathTo(fed, path);
    for (const auto status : {M3dView::kActive, M3dView::kLead, M3dView::kHilite, M3dView::kTemplate}) {
        const auto capture = wfhost::drawLocator(path, status);
        const auto lines = capture.ofKind(Kind::Line);
        ASSERT_EQ(lines.size(), 14u);
        // Only active and lead count as selected and draw yellow; hilite and template keep the
        // cyan of a dormant icon.
        const bool selected = status == M3dView::kActive || status == M3dView::kLead;
        EXPECT_EQ(lines[0].vertices[0].color, selected ? MColor(1, 1, 0) : MColor(0, 1, 1)) << status;
        EXPECT_NEAR(lines[0].vertices[0].position.distanceTo(MPoint(0, 0.045, 0)), 0.0, 1e-4);
    }
    const MBoundingBox box = MFnDagNode(path).boundingBox();
    EXPECT_NEAR(box.min().distanceTo(MPoint(-0.06, 0, 0)), 0.0, 1e-12);
    EXPECT_NEAR(box.max().distanceTo(MPoint(0.06, 0.09, 0)), 0.0, 1e-12);
}

} // namespace
