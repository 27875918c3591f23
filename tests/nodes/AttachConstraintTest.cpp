// The attach constraint node: binding held points to a deforming target, keeping and remaking the binding,
// and evaluations at other times.
#include "ConstraintScene.h"
#include "TempFolder.h"

#include "nodes/constraints/HeldPointPlacement.h"
#include "tests/host/MeshFixtures.h"

#include <maya/MDGContext.h>
#include <maya/MFileIO.h>
#include <maya/MTransformationMatrix.h>

#include <wfhost/DrawCapture.h>

#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <tuple>

namespace {

using Kind = wfhost::DrawnPrimitive::Kind;

// A 10 x 10 grid of unit quads bent into a trough, each point moved by `motion`; `extraVertex` adds one
// vertex that no polygon uses.
MObject bentGrid(const MMatrix& motion = MMatrix(), bool extraVertex = false) {
    std::vector<MPoint> points;
    for (int j = 0; j <= 10; ++j) {
        for (int i = 0; i <= 10; ++i) {
            points.push_back(MPoint(i, j, 0.08 * (i - 5) * (i - 5) + 0.03 * i * j) * motion);
        }
    }
    if (extraVertex) {
        points.push_back(MPoint(20, 20, 20) * motion);
    }
    MFnMeshData dataFn;
    MObject data = dataFn.create();
    MIntArray counts;
    MIntArray connects;
    for (int j = 0; j < 10; ++j) {
        for (int i = 0; i < 10; ++i) {
            counts.append(4);
            for (const int corner : {j * 11 + i, j * 11 + i + 1, (j + 1) * 11 + i + 1, (j + 1) * 11 + i}) {
                connects.append(corner);
            }
        }
    }
    MFnMesh().create(static_cast<int>(points.size()), 100,
                     MPointArray(points.data(), unsigned(points.size())), counts, connects, data);
    return data;
}

// Points above, below and beside the surface, some past its edge.
std::vector<MVector> heldPositions() {
    std::vector<MVector> held;
    for (int k = 0; k < 24; ++k) {
        const double x = 0.37 + 0.43 * k;
        const double y = 9.8 - 0.41 * k;
        held.push_back(MVector(x, y, 0.08 * (x - 5) * (x - 5) + 0.03 * x * y + 0.2 * std::sin(k)));
    }
    return held;
}

MMatrix rigidMotion() {
    MTransformationMatrix motion;
    const double angles[3] = {0.3, -0.7, 1.1};
    motion.setRotation(angles, MTransformationMatrix::kXYZ);
    motion.setTranslation(MVector(3, -2, 5), MSpace::kObject);
    return motion.asMatrix();
}

class AttachConstraintTest : public ConstraintScene {
protected:
    void SetUp() override {
        ConstraintScene::SetUp();
        target = create("mesh", "targetShape");
        ASSERT_TRUE(plug(target, "inMesh").setValue(bentGrid()));
        attach = addAttach(plug(target, "outMesh"), "attachShape");
    }

    // An attach constraint on the mesh that `source` gives, holding the held positions.
    static MObject addAttach(const MPlug& source, const char* name = "") {
        const MObject node = create("wfAttachConstraintShape", name);
        EXPECT_TRUE(wfhost::connectPlugs(source, plug(node, "inputMesh")));
        std::vector<int> ids(heldPositions().size());
        std::iota(ids.begin(), ids.end(), 0);
        setInts(plug(node, "vertexIndices"), ids);
        setVectors(plug(node, "initPositions"), heldPositions());
        return node;
    }

    void requestBinding() const { requestBindingOf(attach); }
    static void requestBindingOf(const MObject& node) { ASSERT_TRUE(plug(node, "update").setValue(true)); }
    void setTarget(const MObject& mesh) { ASSERT_TRUE(plug(target, "inMesh").setValue(mesh)); }
    std::vector<MVector> targets(MStatus* status = nullptr) const {
        return vectors(plug(attach, "outputPositions"), status);
    }

    static void expectMoved(const std::vector<MVector>& actual, const MMatrix& motion) {
        const std::vector<MVector> held = heldPositions();
        ASSERT_EQ(actual.size(), held.size());
        for (std::size_t k = 0; k < held.size(); ++k) {
            EXPECT_TRUE(actual[k].isEquivalent(MVector(MPoint(held[k]) * motion), 1e-9)) << k;
        }
    }

    MObject target;
    MObject attach;
};

TEST_F(AttachConstraintTest, ANewNodeHoldsNothingUntilAsked) {
    MStatus status;
    EXPECT_TRUE(targets(&status).empty());
    EXPECT_TRUE(status);
    EXPECT_TRUE(ints(plug(attach, "baryId")).empty());
}

TEST_F(AttachConstraintTest, RightAfterBindingTheTargetsAreTheHeldPositions) {
    requestBinding();
    expectMoved(targets(), MMatrix());
    EXPECT_FALSE(plug(attach, "update").asBool()) << "the node clears its own request";
    EXPECT_EQ(ints(plug(attach, "baryId")).size(), 72u);
    EXPECT_EQ(doubles(plug(attach, "baryCoord")).size(), 48u);
    EXPECT_EQ(doubles(plug(attach, "offset")).size(), 24u);
    MMatrix all;
    all[0][0] = all[1][1] = all[2][2] = 0.0;
    EXPECT_EQ(matrixOf(plug(attach, "filterMatrix")), all);
    EXPECT_TRUE(errors().empty());
}

TEST_F(AttachConstraintTest, ARigidMotionOfTheTargetMovesTheTargetsRigidly) {
    requestBinding();
    targets();
    const std::vector<int> ids = ints(plug(attach, "baryId"));
    setTarget(bentGrid(rigidMotion()));
    expectMoved(targets(), rigidMotion());
    EXPECT_EQ(ints(plug(attach, "baryId")), ids) << "the same counts keep the binding";
}

// The binding is remade from the held positions in the same evaluation that sees the new vertex.
TEST_F(AttachConstraintTest, ATargetThatGainsAVertexRebindsAtOnce) {
    requestBinding();
    targets();
    setTarget(bentGrid(translation(0, 0, 1), true));
    expectMoved(targets(), MMatrix());
    setTarget(bentGrid(translation(0, 0, 3), true));
    expectMoved(targets(), translation(0, 0, 2));
}

TEST_F(AttachConstraintTest, AReopenedSceneKeepsItsBindingUntilItNoLongerFits) {
    requestBinding();
    targets();
    const std::vector<int> ids = ints(plug(attach, "baryId"));
    const TempFolder folder;
    ASSERT_TRUE(MFileIO::saveAs((folder / "attach.wfa").c_str()));
    ASSERT_TRUE(MFileIO::open((folder / "attach.wfa").c_str()));
    target = wfhost::findNode("targetShape");
    attach = wfhost::findNode("attachShape");
    ASSERT_FALSE(attach.isNull());
    EXPECT_EQ(ints(plug(attach, "baryId")), ids);
    // The counts of the last binding are not known again: a changed target goes unnoticed.
    setTarget(bentGrid(translation(0, 0, 1), true));
    expectMoved(targets(), translation(0, 0, 1));
    requestBinding();
    expectMoved(targets(), MMatrix());
    // A target shrunk below a bound vertex has to be bound to again.
    ASSERT_TRUE(MFileIO::open((folder / "attach.wfa").c_str()));
    target = wfhost::findNode("targetShape");
    attach = wfhost::findNode("attachShape");
    setTarget(makeMesh({{0, 0, -5}, {20, 0, -5}, {0, 20, -5}}, {{0, 1, 2}}));
    const std::vector<MVector> flat = targets();
    ASSERT_EQ(flat.size(), 24u);
    for (std::size_t k = 0; k < flat.size(); ++k) {
        EXPECT_TRUE(flat[k].isEquivalent(heldPositions()[k], 1e-9)) << k;
    }
    EXPECT_EQ(ints(plug(attach, "baryId")).size(), 72u);
}

// The same polygons with each one's corners turned by one place: the same counts of vertices, polygons and
// edges, but other triangles.
MObject withTurnedCorners(const MObject& mesh) {
    const MFnMesh meshFn(mesh);
    MPointArray points;
    meshFn.getPoints(points);
    MIntArray counts;
    MIntArray vertices;
    meshFn.getVertices(counts, vertices);
    MIntArray turned;
    unsigned first = 0;
    for (const int count : counts) {
        for (int corner = 1; corner <= count; ++corner) {
            turned.append(vertices[first + static_cast<unsigned>(corner % count)]);
        }
        first += static_cast<unsigned>(count);
    }
    MObject data = MFnMeshData().create();
    MFnMesh().create(static_cast<int>(points.length()), static_cast<int>(counts.length()), points, counts,
                     turned, data);
    return data;
}

MObject withOneVertexMoved(const MObject& mesh) {
    MFnMesh meshFn(mesh);
    MPoint point;
    meshFn.getPoint(60, point);
    meshFn.setPoint(60, point + MVector(0.1, -0.2, 0.7));
    return mesh;
}

// A binding asked for again is the binding a new node makes of the target as it is now, whatever changed
// since the last one, even where the target's counts stayed the same.
TEST_F(AttachConstraintTest, ABindingAskedForAgainFitsTheTargetAsItIsNow) {
    MDagPath targetPath;
    ASSERT_TRUE(MDagPath::getAPathTo(target, targetPath));
    const MObject transform = targetPath.transform();
    const MPlug world = plug(target, "worldMesh").elementByLogicalIndex(0);
    const MObject kept = addAttach(world);
    const struct {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"nothing", [] {}},
        {"a moved vertex", [&] { setTarget(withOneVertexMoved(bentGrid())); }},
        {"turned corners", [&] { setTarget(withTurnedCorners(bentGrid())); }},
        {"a moved transform",
         [&] {
             ASSERT_TRUE(plug(transform, "translateY").setValue(0.5));
             ASSERT_TRUE(plug(transform, "rotateZ").setValue(0.2));
         }},
    };
    const auto binding = [](const MObject& node) {
        return std::tuple(ints(plug(node, "baryId")), doubles(plug(node, "baryCoord")),
                          doubles(plug(node, "offset")));
    };
    for (const auto& c : cases) {
        setTarget(bentGrid());
        ASSERT_TRUE(plug(transform, "translateY").setValue(0.0));
        ASSERT_TRUE(plug(transform, "rotateZ").setValue(0.0));
        requestBindingOf(kept);
        vectors(plug(kept, "outputPositions"));
        c.apply();
        requestBindingOf(kept);
        vectors(plug(kept, "outputPositions"));
        const MObject fresh = addAttach(world);
        requestBindingOf(fresh);
        vectors(plug(fresh, "outputPositions"));
        EXPECT_EQ(binding(kept), binding(fresh)) << c.change;
        EXPECT_TRUE(errors().empty()) << c.change;
    }
}

// A sub-frame of the solver binds for itself: the node's binding and counts stay as the normal context
// left them, so the next normal evaluation still sees the change.
TEST_F(AttachConstraintTest, AnEvaluationAtAnotherTimeLeavesTheBindingAlone) {
    requestBinding();
    targets();
    const std::vector<int> ids = ints(plug(attach, "baryId"));
    const std::vector<double> heights = doubles(plug(attach, "offset"));
    setTarget(bentGrid(translation(0, 0, 1), true));
    const MVectorArray atOtherTime =
        MFnVectorArrayData(plug(attach, "outputPositions").asMObject(MDGContext(MTime(7.5)))).array();
    ASSERT_EQ(atOtherTime.length(), 24u);
    EXPECT_TRUE(atOtherTime[3].isEquivalent(heldPositions()[3], 1e-9)) << "bound for that evaluation";
    setTarget(bentGrid(translation(0, 0, 2)));
    EXPECT_EQ(ints(plug(attach, "baryId")), ids);
    EXPECT_EQ(doubles(plug(attach, "offset")), heights);
    // Back to the bound counts: the binding holds.
    expectMoved(targets(), translation(0, 0, 2));

    requestBinding();
    MFnVectorArrayData(plug(attach, "outputPositions").asMObject(MDGContext(MTime(3.0)))).array();
    EXPECT_TRUE(plug(attach, "update").asBool()) << "the request waits for the normal context";
    expectMoved(targets(), MMatrix());
    EXPECT_FALSE(plug(attach, "update").asBool());
}

// A failed rebind keeps the old binding and leaves the counts as they were, so the next evaluation tries
// again rather than reading the old ids against the new target.
TEST_F(AttachConstraintTest, ATargetWithoutTrianglesFailsEveryTimeItIsEvaluated) {
    requestBinding();
    targets();
    const std::vector<int> ids = ints(plug(attach, "baryId"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        wfhost::clearMessages();
        setTarget(makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}}));
        MStatus status;
        targets(&status);
        EXPECT_FALSE(status) << attempt;
        EXPECT_EQ(errors(), std::vector<std::string>{"getClosestPoint  failed"}) << attempt;
    }
    EXPECT_EQ(ints(plug(attach, "baryId")), ids);
}

// A binding from a scene that names vertices the target lacks, or whose arrays disagree, is remade whatever
// the counts say.
TEST_F(AttachConstraintTest, AStoredBindingThatDoesNotFitIsRemade) {
    requestBinding();
    targets();
    for (const int bad : {-1, 121, std::numeric_limits<int>::max()}) {
        std::vector<int> ids = ints(plug(attach, "baryId"));
        ids[4] = bad;
        setInts(plug(attach, "baryId"), ids);
        setTarget(bentGrid(translation(0, 0, 1)));
        expectMoved(targets(), MMatrix());
    }
    setDoubles(plug(attach, "baryCoord"), {0.5});
    setTarget(bentGrid(translation(0, 0, 1)));
    expectMoved(targets(), MMatrix());
    EXPECT_EQ(doubles(plug(attach, "baryCoord")).size(), 48u);
}

TEST_F(AttachConstraintTest, ATriangleWithoutAreaHoldsItsPointAtTheNearestCorner) {
    const Vector3 a{0, 0, 0};
    const Vector3 b{2, 0, 0};
    const Vector3 c{1, 0, 0};
    const weftrix::HeldPointPlacement placement =
        weftrix::placeHeldPoint(a, b, c, {1.8, 0.5, 0}, {1.8, 0, 0});
    EXPECT_EQ(placement.u, 0.0);
    EXPECT_EQ(placement.v, 1.0);
    EXPECT_EQ(placement.h, 0.0);
    const Vector3 held = weftrix::heldPoint(a, b, c, placement);
    EXPECT_EQ(held.x, 2.0);
    // A triangle that later loses its area gives finite points too.
    const Vector3 flattened = weftrix::heldPoint(a, a, a, {0.3, 0.3, 2.0});
    EXPECT_TRUE(std::isfinite(flattened.x) && std::isfinite(flattened.y) && std::isfinite(flattened.z));
}

TEST_F(AttachConstraintTest, DrawsItsTargetsWhenSelectedAndItsIconAtTheFirst) {
    requestBinding();
    const auto lead = wfhost::drawLocator(pathOf(attach), M3dView::kLead);
    EXPECT_EQ(lead.glError, static_cast<unsigned>(GL_NO_ERROR));
    EXPECT_TRUE(lead.attributesBalanced);
    EXPECT_TRUE(lead.beginEndBalanced);
    EXPECT_EQ(lead.ofKind(Kind::Point).size(), 24u);
    const auto lines = lead.ofKind(Kind::Line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(lines[0].vertices[0].position.distanceTo(MPoint(heldPositions()[0])), 0.0, 1e-4);
    const auto dormant = wfhost::drawLocator(pathOf(attach), M3dView::kDormant);
    EXPECT_TRUE(dormant.ofKind(Kind::Point).empty());
    EXPECT_EQ(dormant.ofKind(Kind::Line)[0].vertices[0].color, MColor(1, 0, 1));
}

// A held position that is not a number has no closest point: the binding fails and the old one stays.
TEST_F(AttachConstraintTest, HeldPositionsThatAreNotNumbersFailTheBinding) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    requestBinding();
    targets();
    const std::vector<int> ids = ints(plug(attach, "baryId"));
    for (const MVector& bad : {MVector(nan, 0, 0), MVector(0, inf, 0), MVector(0, 0, -inf)}) {
        wfhost::clearMessages();
        setVectors(plug(attach, "initPositions"), {{1, 1, 0}, bad});
        requestBinding();
        MStatus status;
        targets(&status);
        EXPECT_FALSE(status) << bad.x << " " << bad.y << " " << bad.z;
        EXPECT_EQ(errors(), std::vector<std::string>{"getClosestPoint  failed"});
        EXPECT_EQ(ints(plug(attach, "baryId")), ids);
        EXPECT_TRUE(plug(attach, "update").asBool()) << "the request stands";
    }
}

} // namespace
