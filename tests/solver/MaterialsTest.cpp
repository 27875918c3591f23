/*
 * Checks how setMaterials turns one material record per pattern into arrays per vertex, per
 * triangle and per hinge. Records are picked by the pattern of a triangle, averaged where elements
 * lie between two materials, multiplied by the painted maps and adjusted for the length scale. The
 * order of calls is mesh first, then parameters and maps, then materials. The effective length
 * scale is written back into the length scale map, so repeated calls compound unless that map is
 * sent again. A refused list leaves the earlier materials in place.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "solver/ClothSolver.h"
#include "tests/solver/TestMeshes.h"

namespace {

// Two triangles of area 0.5 and a vertex (4) that no triangle uses, like the removed vertex of a weld.
MeshGeometry pairWithLooseVertex(int secondPattern) {
    MeshGeometry mesh = twoTriangles();
    mesh.positions.insert(mesh.positions.end(), {3, 3, 0});
    mesh.vertexOwners.push_back(0);
    // Pattern 0 makes both triangles share the first record; pattern 1 makes the mesh need a
    // second one.
    mesh.trianglePatterns[1] = secondPattern;
    return mesh;
}

// The numbers differ from field to field, so a value copied into the wrong array shows up as a
// failure. Gravity is set only in its second component, which the tests read at index 3 * v + 1.
MaterialInput cotton() {
    MaterialInput m;
    m.overrideCompression = true;
    m.viscousDamp = 0.3;
    m.friction = 0.4;
    m.density = 2.0;
    m.stretch = 5.0;
    m.compression = 6.0;
    m.stretchDamp = 0.7;
    m.shear = 0.8;
    m.airDrag = 0.9;
    m.bend = 7.0;
    m.bendDamp = 0.11;
    m.bendYield = 0.12;
    m.bendPlasticity = 0.5;
    m.rubber = 0.95;
    m.pressure = 1.5;
    m.gravity[1] = -9.8;
    return m;
}

// Starts from cotton, so only the fields set here differ between the two. A test of averaging has
// to look at one of these; the others have equal means by construction.
MaterialInput silk() {
    MaterialInput m = cotton();
    m.overrideCompression = false;
    m.viscousDamp = 0.5;
    m.density = 1.0;
    m.stretch = 3.0;
    m.bend = 1.0;
    m.bendYield = 0.2;
    m.bendPlasticity = 0.1;
    m.gravity[1] = -4.0;
    return m;
}

class MaterialsTest : public testing::Test {
protected:
    // This is not the SetUp that GoogleTest calls by itself. Each test calls it first, to choose
    // the pattern of the second triangle.
    void setUp(int secondPattern) { ASSERT_TRUE(solver.setupMesh(pairWithLooseVertex(secondPattern))); }
    // Puts the map back to 1 at the five vertices, undoing the scale that an earlier setMaterials
    // multiplied into it.
    void resendLengthScale() { ASSERT_TRUE(solver.setLengthScaleMap(std::vector<double>(5, 1.0))); }

    ClothSolver solver;
};

// With neutral maps a triangle gives a third of density times area to each corner: 2.0 * 0.5 / 3 =
// 1/3. Vertices 1 and 2 collect this twice. The other vertex values are means, so sharing a
// triangle does not double them.
TEST_F(MaterialsTest, NeutralMapsGiveMeansAndThirdsOfTheArea) {
    setUp(0);
    ASSERT_TRUE(solver.setMaterials({cotton()}));
    const MaterialArrays& m = solver.materials;
    // Vertices 1 and 2 are in both triangles, 0 and 3 in one each.
    const double third = 2.0 * 0.5 / 3.0;
    EXPECT_EQ(m.mass, (std::vector<double>{third, 2 * third, 2 * third, third, 0.0}));
    for (int v = 0; v < 4; ++v) {
        EXPECT_DOUBLE_EQ(m.viscousDamp[v], 0.3);
        EXPECT_DOUBLE_EQ(m.friction[v], 0.4);
        EXPECT_DOUBLE_EQ(m.gravity[3 * v + 1], -9.8);
    }
    EXPECT_EQ(m.viscousDamp[4], 0.0);
    EXPECT_EQ(m.friction[4], 0.0);
    // Index 13 is 3 * 4 + 1, the second gravity component of the loose vertex, which has no
    // triangle to take a material from.
    EXPECT_EQ(m.gravity[13], 0.0);
    EXPECT_EQ(m.stretch, (std::vector<double>{5.0, 5.0}));
    EXPECT_EQ(m.overrideCompression, (std::vector<std::uint8_t>{1, 1}));
    EXPECT_EQ(m.compression[1], 6.0);
    EXPECT_EQ(m.stretchDamp[0], 0.7);
    EXPECT_EQ(m.shear[0], 0.8);
    EXPECT_EQ(m.airDrag[1], 0.9);
    EXPECT_EQ(m.rubber[0], 0.95);
    EXPECT_EQ(m.pressure[1], 1.5);
    EXPECT_EQ(m.bend, (std::vector<double>{7.0}));
    EXPECT_EQ(m.bendDamp[0], 0.11);
    EXPECT_EQ(m.bendYield[0], 0.12);
    EXPECT_EQ(m.bendPlasticity[0], 0.5);
    EXPECT_EQ(solver.materialInputs.size(), 1u);
}

// Vertices 1 and 2 and the hinge touch both materials, while vertex 3 touches only silk. Damping
// at vertex 1 is (0.3 + 0.5) / 2 = 0.4, gravity at vertex 2 is (-9.8 - 4.0) / 2 = -6.9 and bend is
// (7 + 1) / 2 = 4. Triangle values are not mixed.
TEST_F(MaterialsTest, ElementsBetweenTwoMaterialsTakeTheirMeans) {
    setUp(1);
    ASSERT_TRUE(solver.setMaterials({cotton(), silk()}));
    const MaterialArrays& m = solver.materials;
    EXPECT_DOUBLE_EQ(m.viscousDamp[1], 0.4);
    EXPECT_DOUBLE_EQ(m.viscousDamp[3], 0.5);
    EXPECT_DOUBLE_EQ(m.gravity[3 * 2 + 1], -6.9);
    // Mass is a sum and not a mean: a third of each triangle's own density times area, here (1.0 +
    // 0.5) / 3 = 0.5.
    EXPECT_DOUBLE_EQ(m.mass[1], (2.0 * 0.5 + 1.0 * 0.5) / 3.0);
    EXPECT_EQ(m.stretch, (std::vector<double>{5.0, 3.0}));
    EXPECT_EQ(m.overrideCompression, (std::vector<std::uint8_t>{1, 0}));
    EXPECT_DOUBLE_EQ(m.bend[0], 4.0);
    EXPECT_DOUBLE_EQ(m.bendYield[0], 0.16);
    EXPECT_DOUBLE_EQ(m.bendPlasticity[0], 0.3);
}

// The maps are sent before setMaterials, which multiplies them in. Stretch uses the mean over a
// triangle's corners: 0.5 for the first, 2/3 for the second. Bend uses the mean over the hinge
// ends, (0.5 + 1.5) / 2 = 1, and so stays at 7.
TEST_F(MaterialsTest, MapsScaleTheValuesOfTheirElements) {
    setUp(0);
    ASSERT_TRUE(solver.setDensityMap({1.0, 0.0, -1.0, 2.0, 1.0}));
    ASSERT_TRUE(solver.setFrictionMap({2.0, 2.0, 2.0, 2.0, 2.0}));
    ASSERT_TRUE(solver.setStretchMap({0.5, 0.5, 0.5, 1.0, 1.0}));
    ASSERT_TRUE(solver.setBendMap({0.0, 0.5, 1.5, 0.0, 0.0}));
    ASSERT_TRUE(solver.setMaterials({cotton()}));
    const MaterialArrays& m = solver.materials;
    const double third = 2.0 * 0.5 / 3.0;
    EXPECT_EQ(m.mass, (std::vector<double>{third, 0.0, 0.0, 2.0 * third, 0.0}))
        << "no mass from a map of 0 or less";
    EXPECT_DOUBLE_EQ(m.friction[0], 0.8);
    EXPECT_DOUBLE_EQ(m.stretch[0], 2.5);
    EXPECT_DOUBLE_EQ(m.stretch[1], 5.0 * (0.5 + 0.5 + 1.0) / 3.0);
    EXPECT_DOUBLE_EQ(m.bend[0], 7.0);
}

TEST_F(MaterialsTest, SolverLengthScaleRescalesLengthDependentValues) {
    setUp(0);
    ASSERT_TRUE(solver.setMaterials({cotton()}));
    // A copy is needed, since the second setMaterials overwrites the solver's arrays.
    const MaterialArrays unscaled = solver.materials;
    SolverParameters settings;
    settings.lengthScale = 2.0;
    solver.setParameters(settings);
    resendLengthScale();
    ASSERT_TRUE(solver.setMaterials({cotton()}));
    const MaterialArrays& m = solver.materials;
    // With a scale s of 2, mass and air drag grow by s squared, friction and pressure by s,
    // gravity shrinks by s and bend by s squared.
    EXPECT_DOUBLE_EQ(m.mass[1], 4.0 * unscaled.mass[1]);
    EXPECT_DOUBLE_EQ(m.friction[1], 2.0 * unscaled.friction[1]);
    EXPECT_DOUBLE_EQ(m.gravity[4], unscaled.gravity[4] / 2.0);
    EXPECT_DOUBLE_EQ(m.airDrag[0], 4.0 * unscaled.airDrag[0]);
    EXPECT_DOUBLE_EQ(m.pressure[0], 2.0 * unscaled.pressure[0]);
    EXPECT_DOUBLE_EQ(m.bend[0], unscaled.bend[0] / 4.0);
    EXPECT_EQ(m.viscousDamp, unscaled.viscousDamp) << "damping does not depend on the length unit";
    EXPECT_EQ(m.stretch, unscaled.stretch);
    EXPECT_EQ(solver.lengthScaleMap, (std::vector<double>{2.0, 2.0, 2.0, 2.0, 1.0}))
        << "a vertex in no triangle keeps its map value";
}

// The first call leaves the map at 1 * 2 = 2. Resending 1 makes the second call give the same
// result. The third starts from 2 and reaches 4; mass follows the square of the scale, so it grows
// by (4 / 2) squared = 4.
TEST_F(MaterialsTest, EffectiveScaleIsAppliedOnceUnlessTheMapIsResent) {
    setUp(0);
    MaterialInput scaled = cotton();
    scaled.lengthScale = 2.0;
    ASSERT_TRUE(solver.setMaterials({scaled}));
    const MaterialArrays first = solver.materials;
    resendLengthScale();
    ASSERT_TRUE(solver.setMaterials({scaled}));
    EXPECT_EQ(solver.materials.mass, first.mass);
    EXPECT_EQ(solver.materials.bend, first.bend);
    ASSERT_TRUE(solver.setMaterials({scaled}));
    EXPECT_DOUBLE_EQ(solver.lengthScaleMap[0], 4.0);
    EXPECT_DOUBLE_EQ(solver.materials.mass[0], 4.0 * first.mass[0]);
}

// Holds the three factors of the effective scale. A case spoils one and leaves the others at 1, so
// a failure points to a single input.
struct BadScaleCase {
    std::string name;
    double mapValue;
    double materialScale;
    double solverScale;
};

void PrintTo(const BadScaleCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class BadLengthScaleTest : public testing::TestWithParam<BadScaleCase> {};

// A zero, negative, NaN or infinite factor has to act as 1, giving the same arrays as a solver
// that was never told about a scale.
TEST_P(BadLengthScaleTest, CountsAsNoScaling) {
    const BadScaleCase& bad = GetParam();
    ClothSolver reference;
    ASSERT_TRUE(reference.setupMesh(pairWithLooseVertex(0)));
    ASSERT_TRUE(reference.setMaterials({cotton()}));

    ClothSolver solver;
    ASSERT_TRUE(solver.setupMesh(pairWithLooseVertex(0)));
    SolverParameters settings;
    settings.lengthScale = bad.solverScale;
    solver.setParameters(settings);
    ASSERT_TRUE(solver.setLengthScaleMap(std::vector<double>(5, bad.mapValue)));
    MaterialInput material = cotton();
    material.lengthScale = bad.materialScale;
    ASSERT_TRUE(solver.setMaterials({material}));

    // This includes the loose vertex: a zero or negative map value is replaced by 1 there too.
    EXPECT_EQ(solver.lengthScaleMap, std::vector<double>(5, 1.0));
    EXPECT_EQ(solver.materials.mass, reference.materials.mass);
    EXPECT_EQ(solver.materials.gravity, reference.materials.gravity);
    EXPECT_EQ(solver.materials.bend, reference.materials.bend);
    EXPECT_EQ(solver.materials.airDrag, reference.materials.airDrag);
}

// NaN needs its own case because every ordered comparison with it is false, so a test such as
// scale <= 0 does not catch it.
INSTANTIATE_TEST_SUITE_P(
    Scales, BadLengthScaleTest,
    testing::Values(BadScaleCase{"ZeroMap", 0.0, 1.0, 1.0}, BadScaleCase{"NegativeMap", -3.0, 1.0, 1.0},
                    BadScaleCase{"ZeroSolverScale", 1.0, 1.0, 0.0},
                    BadScaleCase{"NegativeMaterialScale", 1.0, -2.0, 1.0},
                    BadScaleCase{"NaNMaterialScale", 1.0, std::numeric_limits<double>::quiet_NaN(), 1.0},
                    BadScaleCase{"InfiniteSolverScale", 1.0, 1.0, std::numeric_limits<double>::infinity()}),
    [](const testing::TestParamInfo<BadScaleCase>& info) { return info.param.name; });

// The patterns are 0 and 1, so two records are needed and lists of none and of one must fail. Silk
// alone would change the first triangle's stretch from 5 to 3, which makes a partly applied list
// visible.
TEST_F(MaterialsTest, ListWithoutARecordForEveryPatternIsRefused) {
    setUp(1);
    ASSERT_TRUE(solver.setMaterials({cotton(), silk()}));
    const MaterialArrays before = solver.materials;
    for (const std::vector<MaterialInput>& shortList : {std::vector<MaterialInput>{}, {silk()}}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(solver.setMaterials(shortList));
        // Reading the text also ends the capture. That has to happen in each pass, since
        // GoogleTest allows one stderr capture at a time.
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_NE(message.find("Weftrix : "), std::string::npos) << message;
    }
    EXPECT_EQ(solver.materialInputs.size(), 2u);
    EXPECT_EQ(solver.materials.mass, before.mass);
    EXPECT_EQ(solver.materials.stretch, before.stretch);
    EXPECT_EQ(solver.materials.bend, before.bend);
    EXPECT_EQ(solver.lengthScaleMap[0], 1.0);
}

} // namespace
