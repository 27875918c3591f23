/*
 * Checks the filter that keeps the vectors of a field by the side of the surface they point to,
 * first as plain functions on arrays and then as a node in a scene. The function tests pass
 * normals, weights and settings directly, while the node tests set plugs on a quad and read the
 * output, which makes the node evaluate. Several tests read, change one input and read again, so
 * that a result kept from the first read would show. The last test captures what the locator
 * draws, which needs a mesh and a vertex list but no field.
 */
#include "nodes/constraints/FieldFilter.h"

#include "NodeScene.h"

#include "tests/host/MeshFixtures.h"

#include <maya/MDGContext.h>
#include <maya/MDagPath.h>
#include <maya/MFnMesh.h>
#include <maya/MFnVectorArrayData.h>

#include <wfhost/DrawCapture.h>

#include <GL/gl.h>

#include <limits>

namespace {

using Kind = wfhost::DrawnPrimitive::Kind;
using weftrix::FieldFilterSettings;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The side follows the sign of the dot product with the normal, and 0 counts as positive. That
// covers a vector across the normal and a zero normal alike.
TEST(FieldFilterSideTest, AVectorAlongTheSurfaceOrWithoutANormalIsPositive) {
    EXPECT_TRUE(weftrix::isOnPositiveSide({0, 0, 1}, {0, 0, 2}));
    EXPECT_FALSE(weftrix::isOnPositiveSide({0, 0, 1}, {0, 0, -2}));
    EXPECT_TRUE(weftrix::isOnPositiveSide({0, 0, 1}, {3, 0, 0}));
    EXPECT_TRUE(weftrix::isOnPositiveSide({0, 0, 0}, {0, 0, -1}));
    // NaN makes every ordered comparison false, so "dot >= 0" gives false here while "not dot < 0"
    // would give true.
    EXPECT_FALSE(weftrix::isOnPositiveSide({0, 0, 1}, {0, 0, kNaN}))
        << "a vector that is not a number is not on the positive side";
}

// Three field vectors: along the normal, against it and across it; vertex 3 is listed but beyond the field.
TEST(FieldFilterSideTest, KeepsTheListedVectorsOfTheChosenSides) {
    const std::vector<Vector3> input{{0, 0, 1}, {0, 0, -1}, {1, 0, 0}};
    const std::vector<Vector3> normals{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    // Entry 3 has a normal but no vector in the field, and -1 names nothing. Both must be passed
    // over.
    const std::vector<int> listed{0, 1, 2, 3, -1};
    const std::vector<double> weights{0.4, 1, 2};
    const struct {
        const char* name;
        // In order: the multiplier, whether the positive side is kept, and whether the negative
        // side is kept.
        FieldFilterSettings settings;
        std::vector<double> expectedZ;
        double expectedAcross;
    } cases[] = {
        {"both sides", {1.0, true, true}, {0.4, -1, 0}, 2},
        {"positive only", {1.0, true, false}, {0.4, 0, 0}, 2},
        {"negative only", {1.0, false, true}, {0, -1, 0}, 0},
        {"neither side", {1.0, false, false}, {0, 0, 0}, 0},
        {"half strength", {0.5, true, true}, {0.2, -0.5, 0}, 1},
    };
    for (const auto& c : cases) {
        std::vector<Vector3> output(3);
        // Each kept vector is scaled by its weight and the multiplier. At half strength vertex 0
        // gives 1 * 0.4 * 0.5 = 0.2, and vertex 2 gives 1 * 2 * 0.5 = 1 along x.
        weftrix::filterField(input, listed, normals, weights, c.settings, output);
        for (int v = 0; v < 2; ++v) {
            EXPECT_DOUBLE_EQ(output[v].z, c.expectedZ[v]) << c.name << " vertex " << v;
        }
        EXPECT_DOUBLE_EQ(output[2].x, c.expectedAcross) << c.name;
    }
}

// Indices from the scene may name no vector; weights or output shorter than the field are never passed.
TEST(FieldFilterSideTest, IndicesOutsideTheFieldAreSkipped) {
    const std::vector<Vector3> input{{1, 1, 1}, {2, 2, 2}};
    const std::vector<double> weights{1, 1};
    // Just below the range, just past it, and both extremes of int.
    for (const int bad : {-1, 2, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        std::vector<Vector3> output(2);
        // The bad index comes first, so the check of output[1] also shows that the loop goes on
        // after it.
        const std::vector<int> listed{bad, 1};
        weftrix::filterField(input, listed, {}, weights, {1.0, true, false}, output);
        EXPECT_EQ(output[0].x, 0.0) << bad;
        EXPECT_EQ(output[1].x, 2.0) << bad << ": an entry without a normal counts as positive";
    }
    // Index 1 is within the field but beyond this output. Nothing may be written, and element 0
    // stays at 0.
    std::vector<Vector3> shortOutput(1);
    const std::vector<int> listed{1};
    weftrix::filterField(input, listed, {}, weights, {kInf, true, true}, shortOutput);
    EXPECT_EQ(shortOutput[0].x, 0.0);
}

// Holds one filter node with a mesh already connected in value. Tests add the field and the vertex
// list, without which the output fails.
class FieldFilterTest : public NodeScene {
protected:
    void SetUp() override {
        NodeScene::SetUp();
        filter = create("wfFieldFilterShape", "filterShape");
        // A quad in z = 0 with normals +z at its four vertices, and a fifth, unused vertex.
        ASSERT_TRUE(
            plug(filter, "inMesh")
                .setValue(makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 5, 5}}, {{0, 1, 2, 3}})));
    }

    void setField(const std::vector<MVector>& vectors) {
        ASSERT_TRUE(plug(filter, "inputField")
                        .setValue(MFnVectorArrayData().create(
                            MVectorArray(vectors.data(), unsigned(vectors.size())))));
    }
    // A test that expects a failure passes `status` and ignores the vectors. The others leave it
    // null and compare the result.
    std::vector<MVector> outputField(MStatus* status = nullptr) const {
        const MVectorArray field =
            MFnVectorArrayData(plug(filter, "outputField").asMObject(MDGContext::fsNormal, status)).array();
        return std::vector<MVector>(field.begin(), field.end());
    }

    MObject filter;
};

TEST_F(FieldFilterTest, FiltersTheFieldOfTheListedVertices) {
    setField({{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 0, -1}});
    setInts(plug(filter, "vertexIndices"), {0, 1, 2, 4, 5, 6, -1});
    plug(filter, "positiveSide").setValue(true);
    plug(filter, "negativeSide").setValue(false);
    const std::vector<MVector> out = outputField();
    // Vertex 3 is not listed; 4 has no faces and 5 is past the mesh, so both count as positive; 6 is past the
    // field.
    const std::vector<MVector> expected{{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, -1}, {0, 0, -1}};
    EXPECT_EQ(out, expected);
    // No map was set. It is filled to the length of the field, 6, and not to the mesh's five
    // vertices.
    EXPECT_EQ(doubles(plug(filter, "weightMap")), std::vector<double>(6, 1.0)) << "a missing map is filled";
}

TEST_F(FieldFilterTest, WeightsAndMultiplierScaleAndARepaintedMapTakesEffect) {
    setField({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    setInts(plug(filter, "vertexIndices"), {0, 2});
    plug(filter, "multiplier").setValue(0.5);
    setDoubles(plug(filter, "weightMap"), {0.4, 1, 1, 1, 1});
    // 1 * 0.4 * 0.5 = 0.2. This read also leaves a computed result behind, which the repainted map
    // must replace.
    EXPECT_DOUBLE_EQ(outputField()[0].z, 0.2);
    setDoubles(plug(filter, "weightMap"), {0.8, 1, 0, 1, 1});
    const std::vector<MVector> out = outputField();
    EXPECT_DOUBLE_EQ(out[0].z, 0.4);
    EXPECT_DOUBLE_EQ(out[2].z, 0.0);
    // An inactive filter still gives a field of the same length, all zeros, rather than failing or
    // passing the input on.
    plug(filter, "active").setValue(false);
    EXPECT_EQ(outputField(), std::vector<MVector>(5, MVector(0, 0, 0)));
}

TEST_F(FieldFilterTest, ANewMeshTakesEffectAtTheNextRead) {
    setField({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    setInts(plug(filter, "vertexIndices"), {0});
    plug(filter, "negativeSide").setValue(false);
    // Read before the mesh changes, so normals kept from the quad would make the second read
    // wrong.
    EXPECT_EQ(outputField()[0], MVector(0, 0, 1));
    // The same triangle turned over: its normal is -z.
    ASSERT_TRUE(plug(filter, "inMesh").setValue(makeMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 1, 2}})));
    // The vector (0, 0, 1) now points against the normal, and the negative side is off.
    EXPECT_EQ(outputField()[0], MVector(0, 0, 0));
}

TEST_F(FieldFilterTest, MissingInputsFailAndTheMeshPassesThrough) {
    MStatus status;
    // The mesh is present from SetUp, so the inputs are supplied one at a time and each failure
    // has a single cause.
    outputField(&status);
    EXPECT_FALSE(status) << "no field";
    setField({{1, 0, 0}});
    outputField(&status);
    EXPECT_FALSE(status) << "no vertex list";
    setInts(plug(filter, "vertexIndices"), {0});
    EXPECT_EQ(outputField(&status)[0], MVector(1, 0, 0));
    // With both sides kept the normals could not change the result, yet a mesh is still required.
    ASSERT_TRUE(plug(filter, "inMesh").setValue(MObject::kNullObj));
    outputField(&status);
    EXPECT_FALSE(status) << "no mesh, although both sides are on";

    const MObject mesh = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    ASSERT_TRUE(plug(filter, "inMesh").setValue(mesh));
    MPointArray points;
    ASSERT_TRUE(MFnMesh(plug(filter, "outMesh").asMObject()).getPoints(points));
    EXPECT_EQ(points.length(), 3u);
    EXPECT_EQ(points[2], MPoint(0, 1, 0));
    // The failures above come back through the status alone and leave no error message.
    EXPECT_TRUE(errors().empty());
}

TEST_F(FieldFilterTest, DrawsTheListedVerticesWhenSelected) {
    // Vertex 2 is the corner (1, 1, 0), while 9 is beyond the mesh and is drawn at the origin.
    setInts(plug(filter, "vertexIndices"), {2, 9});
    MDagPath path;
    MDagPath::getAPathTo(filter, path);
    const auto selected = wfhost::drawLocator(path, M3dView::kActive);
    EXPECT_EQ(selected.glError, static_cast<unsigned>(GL_NO_ERROR));
    EXPECT_TRUE(selected.attributesBalanced);
    const auto points = selected.ofKind(Kind::Point);
    ASSERT_EQ(points.size(), 2u);
    // The tolerance allows for drawn coordinates held in single precision.
    EXPECT_NEAR(points[0].vertices[0].position.distanceTo(MPoint(1, 1, 0)), 0.0, 1e-4);
    EXPECT_NEAR(points[1].vertices[0].position.distanceTo(MPoint(0, 0, 0)), 0.0, 1e-4) << "index 9: origin";
    const auto lines = selected.ofKind(Kind::Line);
    ASSERT_EQ(lines.size(), 3u);
    // The lines are anchored at listed vertex 2: (1, 1, 0) plus an offset of (0.03, 0.09, 0).
    EXPECT_NEAR(lines[0].vertices[1].position.distanceTo(MPoint(1.03, 1.09, 0)), 0.0, 1e-4);
    EXPECT_EQ(lines[0].vertices[0].color, MColor(1, 1, 0));
    // Unselected, the lines stay but take a darker colour, and the vertex points are left out.
    const auto dormant = wfhost::drawLocator(path, M3dView::kDormant);
    EXPECT_TRUE(dormant.ofKind(Kind::Point).empty());
    EXPECT_NEAR(dormant.ofKind(Kind::Line)[0].vertices[0].color.r, 0.2, 1e-6);
    // With no listed vertex on the mesh, the anchor falls back to the origin and only the offset
    // remains.
    setInts(plug(filter, "vertexIndices"), {9});
    const auto unlisted = wfhost::drawLocator(path, M3dView::kDormant);
    EXPECT_NEAR(unlisted.ofKind(Kind::Line)[0].vertices[1].position.distanceTo(MPoint(0.03, 0.09, 0)), 0.0,
                1e-4);
}

} // namespace
