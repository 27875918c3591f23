// The sheet dropped onto a plane collider in scenes run by `weftrix`: it comes to rest on the plane where the
// plane's transform puts it, never crossing it, and falls through once the collider stops taking part.
#include "SheetSceneRun.h"

#include "tests/support/ColliderPenetration.h"

#include <maya/MDagPath.h>

#include "../host/MeshFixtures.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace {

constexpr int kLastFrame = 48;
constexpr double kPlaneHeight = -50.0;

// The cloth's edges, each side of each OBJ polygon once per polygon.
std::vector<int> polygonSides(const ObjMesh& mesh) {
    std::vector<int> sides;
    for (const std::vector<int>& face : mesh.faces) {
        for (std::size_t corner = 0; corner < face.size(); ++corner) {
            sides.push_back(face[corner]);
            sides.push_back(face[(corner + 1) % face.size()]);
        }
    }
    return sides;
}

double lowestHeight(const ObjMesh& mesh) {
    double lowest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < mesh.positions.size(); i += 3) {
        lowest = std::min(lowest, mesh.positions[i]);
    }
    return lowest;
}

double meanHeight(const ObjMesh& mesh) {
    double sum = 0.0;
    for (std::size_t i = 1; i < mesh.positions.size(); i += 3) {
        sum += mesh.positions[i];
    }
    return sum / static_cast<double>(mesh.positions.size() / 3);
}

// A plane of two triangles at height 0 in its own space, facing up, reaching a metre beyond the sheet's
// 100 cm on every side, under a transform of its own.
class ColliderSceneRunTest : public SheetSceneRun {
protected:
    void SetUp() override {
        SheetSceneRun::SetUp();
        // Undamped, the sheet reaches the plane within the first third of a second.
        ASSERT_TRUE(plug(cloth, "viscousDamp").setValue(0.0));
        plane = create("mesh", "planeShape");
        ASSERT_TRUE(plug(plane, "inMesh")
                        .setValue(makeMesh({{-100, 0, -100}, {-100, 0, 200}, {200, 0, 200}, {200, 0, -100}},
                                           {{0, 1, 2, 3}})));
        MDagPath path;
        ASSERT_TRUE(MDagPath::getAPathTo(plane, path));
        planeTransform = path.transform();
        ASSERT_TRUE(plug(planeTransform, "translateY").setValue(kPlaneHeight));
        // The collider's own attributes come through a collider node that pushes nothing out.
        colliderNode = create("wfColliderShape", "collider");
        ASSERT_TRUE(plug(colliderNode, "offset").setValue(0.0));
        ASSERT_TRUE(wfhost::connectPlugs(worldMesh(), plug(colliderNode, "input")));
    }

    MPlug worldMesh() const { return plug(plane, "worldMesh").elementByLogicalIndex(0); }
    MPlug colliderElement() const { return plug(solver, "collider").elementByLogicalIndex(0); }
    void feedThroughColliderNode() const {
        ASSERT_TRUE(wfhost::connectPlugs(plug(colliderNode, "output"), colliderElement()));
    }

    // The plane's two triangles in world space at `height`.
    static std::vector<double> planeAt(double height) {
        return {-100, height, -100, -100, height, 200, 200, height, 200, 200, height, -100};
    }

    // Runs the scene over frames 0 to 48 into `name` and reads back the cloth of every frame.
    std::vector<ObjMesh> runFrames(const std::string& name) {
        const std::string folder = runs / name;
        const ProgramRun outcome = run(folder, 0, kLastFrame);
        EXPECT_EQ(outcome.status, 0) << outcome.output;
        std::vector<ObjMesh> frames;
        for (int frame = 0; frame <= kLastFrame; ++frame) {
            frames.push_back(readObj(objFile(folder, frame)));
            EXPECT_EQ(frames.back().positions.size(), 3u * kSide * kSide) << name << " frame " << frame;
        }
        return frames;
    }

    MObject plane;
    MObject planeTransform;
    MObject colliderNode;
};

// Through a collider node and straight from the shape's world mesh, the sheet falls 50 cm onto the plane and
// comes to rest on it: no cloth edge crosses a plane triangle and no vertex gets below the plane in any
// frame. Raised 20 cm by its transform, the plane holds the sheet 20 cm higher.
TEST_F(ColliderSceneRunTest, TheSheetComesToRestOnThePlaneWhereItsTransformPutsIt) {
    struct Case {
        const char* name;
        bool throughColliderNode;
        double raise;
    };
    const std::vector<Case> cases{{"node", true, 0.0}, {"mesh", false, 0.0}, {"raisedMesh", false, 20.0}};
    std::vector<double> restingHeights;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wfhost::disconnectPlugs(plug(colliderNode, "output"), colliderElement());
        wfhost::disconnectPlugs(worldMesh(), colliderElement());
        if (c.throughColliderNode) {
            feedThroughColliderNode();
        } else {
            ASSERT_TRUE(wfhost::connectPlugs(worldMesh(), colliderElement()));
        }
        ASSERT_TRUE(plug(planeTransform, "translateY").setValue(kPlaneHeight + c.raise));
        const std::vector<ObjMesh> frames = runFrames(c.name);
        const double planeHeight = kPlaneHeight + c.raise;
        const std::vector<double> planeCorners = planeAt(planeHeight);
        for (int frame = 0; frame <= kLastFrame; ++frame) {
            const ObjMesh& cloth = frames[static_cast<std::size_t>(frame)];
            EXPECT_EQ(countEdgesThroughTriangles(cloth.positions, polygonSides(cloth), planeCorners,
                                                 {0, 1, 2, 0, 2, 3}),
                      0)
                << "frame " << frame;
            EXPECT_GT(lowestHeight(cloth), planeHeight) << "frame " << frame;
        }
        const ObjMesh& last = frames.back();
        EXPECT_LT(lowestHeight(last) - planeHeight, 2.0) << "resting on the plane, not above it";
        restingHeights.push_back(meanHeight(last));
    }
    EXPECT_NEAR(restingHeights[2] - restingHeights[1], 20.0, 1e-3);
}

// A collider that stops taking part lets the sheet through from then on; until then it holds it.
TEST_F(ColliderSceneRunTest, TheSheetFallsThroughOnceTheColliderStopsTakingPart) {
    struct Case {
        const char* name;
        // Given the cloth and the collider node.
        std::function<void(const MObject&, const MObject&)> configure;
        int lastHeldFrame;
    };
    const std::vector<Case> cases{
        {"switchedOffAfterFrame24",
         [](const MObject&, const MObject& collider) {
             // On through frame 24, off at every time after it, the sub-frames of frame 25 included.
             const MObject curve = create("animCurveTU", "activeCurve");
             const MPlug keys = plug(curve, "keyTimeValue");
             const double times[] = {24.0, 24.25};
             const double values[] = {1.0, 0.0};
             for (unsigned k = 0; k < 2; ++k) {
                 ASSERT_TRUE(
                     keys.elementByLogicalIndex(k).child(0).setValue(MTime(times[k], MTime::uiUnit())));
                 ASSERT_TRUE(keys.elementByLogicalIndex(k).child(1).setValue(values[k]));
             }
             ASSERT_TRUE(wfhost::connectPlugs(plug(curve, "output"), plug(collider, "active")));
         },
         24},
        {"noCollisionByRelation",
         [](const MObject& cloth, const MObject& collider) {
             const MObject relation = create("wfCollisionRelation", "relation");
             ASSERT_TRUE(wfhost::connectPlugs(plug(cloth, "collisionRelation"), plug(relation, "object1")));
             ASSERT_TRUE(
                 wfhost::connectPlugs(plug(collider, "collisionRelation"), plug(relation, "object2")));
             ASSERT_TRUE(plug(relation, "collision").setValue(false));
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp(); // each case in a scene of its own
        feedThroughColliderNode();
        c.configure(cloth, colliderNode);
        const std::vector<ObjMesh> frames = runFrames(c.name);
        for (int frame = 0; frame <= c.lastHeldFrame; ++frame) {
            EXPECT_GT(lowestHeight(frames[static_cast<std::size_t>(frame)]), kPlaneHeight)
                << "frame " << frame;
        }
        EXPECT_LT(lowestHeight(frames.back()), kPlaneHeight - 50.0) << "through the plane";
        // The sheet goes on from where it was: a new solver would start it again at its initial pose.
        for (int frame = 1; frame <= kLastFrame; ++frame) {
            EXPECT_LT(meanHeight(frames[static_cast<std::size_t>(frame)]),
                      meanHeight(frames[static_cast<std::size_t>(frame - 1)]) + 1.0)
                << "frame " << frame;
        }
    }
}

} // namespace
