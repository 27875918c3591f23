/*
 * Checks how ClothSolver takes painted per-vertex maps. A setter accepts a list only if it holds
 * one value per vertex; it then reduces the values to vertices, triangles or the bend hinge,
 * clamps or converts them, and stores the result in a public array. Setters that store doubles run
 * through one table, which pairs each with its array and the result expected from the same painted
 * input. Collision flags, region ids and solution maps follow other rules and have their own
 * tests. The mesh has to be set up before a map is sent, because the lengths are checked against
 * it.
 */
#include <cstdint>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "solver/ClothSolver.h"
#include "solver/wfSolverAPI.h"
#include "tests/solver/TestMeshes.h"

namespace {

using Values = std::vector<double>;
using DoubleSetter = bool (ClothSolver::*)(const Values&);
using Stored = Values ClothSolver::*;

// The mesh of every case: triangles (0, 1, 2) and (2, 1, 3), one bend element hinged on (1, 2).
const Values kPainted = {-2.0, 0.5, 1.0, 3.0};
// Means of the painted values: triangle 0, triangle 1, the hinge.
const double kFirstTriangle = -0.5 / 3.0;
// Corners 2, 1 and 3 give (1.0 + 0.5 + 3.0) / 3 = 1.5.
const double kSecondTriangle = 1.5;
// The hinge averages only its two end vertices, 1 and 2: (0.5 + 1.0) / 2 = 0.75.
const double kHinge = 0.75;

// Pointers to members let one test body serve unrelated maps. The stored pointer must name the
// array that the setter fills, and expected must be as long as that array: one value per vertex,
// per triangle or per hinge.
struct MapCase {
    std::string name;
    DoubleSetter setter;
    Stored stored;
    Values expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MapCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const MapCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

std::vector<MapCase> mapCases() {
    const Values atLeastZero = {0.0, 0.5, 1.0, 3.0};
    // The clamp comes after the mean: triangle 0 averages to about -0.17 and becomes 0. Clamping
    // the vertices first would give (0 + 0.5 + 1) / 3 = 0.5 instead.
    const Values clampedTriangles = {0.0, kSecondTriangle};
    const Values triangleMeans = {kFirstTriangle, kSecondTriangle};
    // With a thickness unit of 1/2 the length 2 (painted -2) is 4 units; factors below 1 are raised to 1.
    const Values distanceFactors = {4.0, 1.0, 1.0, 3.0};
    // SoftConstraint is limited on both sides, so the painted 3 ends as 1. Gravity, Field and
    // Pressure keep their negative values. Wrinkle turns the hinge mean into an angle: (0.75 -
    // 0.5) * 2 * pi = pi / 2.
    return {
        {"Density", &ClothSolver::setDensityMap, &ClothSolver::densityMap, atLeastZero},
        {"Friction", &ClothSolver::setFrictionMap, &ClothSolver::frictionMap, atLeastZero},
        {"ViscousDamp", &ClothSolver::setViscousDampMap, &ClothSolver::viscousDampMap, atLeastZero},
        {"LengthScale", &ClothSolver::setLengthScaleMap, &ClothSolver::lengthScaleMap, atLeastZero},
        {"Gravity", &ClothSolver::setGravityMap, &ClothSolver::gravityMap, kPainted},
        {"SoftConstraint",
         &ClothSolver::setSoftConstraintMap,
         &ClothSolver::softConstraintMap,
         {0.0, 0.5, 1.0, 1.0}},
        {"AirDrag", &ClothSolver::setAirDragMap, &ClothSolver::airDragMap, clampedTriangles},
        {"Stretch", &ClothSolver::setStretchMap, &ClothSolver::stretchMap, clampedTriangles},
        {"Compression", &ClothSolver::setCompressionMap, &ClothSolver::compressionMap, clampedTriangles},
        {"StretchDamp", &ClothSolver::setStretchDampMap, &ClothSolver::stretchDampMap, clampedTriangles},
        {"Shear", &ClothSolver::setShearMap, &ClothSolver::shearMap, clampedTriangles},
        {"Rubber", &ClothSolver::setRubberMap, &ClothSolver::rubberMap, clampedTriangles},
        {"Field", &ClothSolver::setFieldMap, &ClothSolver::fieldMap, triangleMeans},
        {"Pressure", &ClothSolver::setPressureMap, &ClothSolver::pressureMap, triangleMeans},
        {"Bend", &ClothSolver::setBendMap, &ClothSolver::bendMap, {kHinge}},
        {"BendDamp", &ClothSolver::setBendDampMap, &ClothSolver::bendDampMap, {kHinge}},
        {"Plasticity", &ClothSolver::setPlasticityMap, &ClothSolver::plasticityMap, {kHinge}},
        {"Wrinkle",
         &ClothSolver::setWrinkleMap,
         &ClothSolver::wrinkleMap,
         {(kHinge - 0.5) * 2.0 * std::numbers::pi}},
        {"ProximityCriterion", &ClothSolver::setProximityCriterionMap, &ClothSolver::proximityCriterionMap,
         distanceFactors},
        {"Thickness", &ClothSolver::setThicknessMap, &ClothSolver::thicknessMap, distanceFactors},
    };
}

class MapSetterTest : public testing::TestWithParam<MapCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(solver.setupMesh(twoTriangles()));
        // The distance maps divide by this unit, so it must be set before their setters run. With
        // both fields equal, the expected numbers do not depend on which of them a setter reads.
        solver.detector.thickness = solver.detector.minThickness = 0.5;
    }
    ClothSolver solver;
};

TEST_P(MapSetterTest, StoresTheReducedAndShapedValues) {
    const MapCase& map = GetParam();
    // The inner parentheses are required, because a call binds tighter than the .* operator.
    ASSERT_TRUE((solver.*map.setter)(kPainted));
    const Values& stored = solver.*map.stored;
    // This must be a fatal check: the loop below indexes both lists by the length of the stored
    // one.
    ASSERT_EQ(stored.size(), map.expected.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        EXPECT_DOUBLE_EQ(stored[i], map.expected[i]) << "element " << i;
    }
}

TEST_P(MapSetterTest, RefusesAnotherLengthAndKeepsItsValues) {
    const MapCase& map = GetParam();
    // A copy, not a reference; a reference would compare the array with itself and could not fail.
    const Values before = solver.*map.stored;
    // The mesh has four vertices, so these lists are empty, one short and one too long. Round
    // brackets matter: Values{3, 0.25} would be a list of two numbers.
    for (const Values& wrong : {Values{}, Values(3, 0.25), Values(5, 0.25)}) {
        EXPECT_FALSE((solver.*map.setter)(wrong)) << wrong.size() << " values";
    }
    EXPECT_EQ(solver.*map.stored, before);
}

// GoogleTest uses the case name as part of the test name, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Maps, MapSetterTest, testing::ValuesIn(mapCases()),
                         [](const testing::TestParamInfo<MapCase>& info) { return info.param.name; });

// Vertex 4 belongs to no triangle.
class CollisionMapTest : public testing::Test {
protected:
    void SetUp() override {
        MeshGeometry mesh = twoTriangles();
        // A vertex needs both its three coordinates and an owner; a record whose lengths disagree
        // is refused by setupMesh.
        mesh.positions.insert(mesh.positions.end(), {3, 3, 0});
        mesh.vertexOwners.push_back(0);
        ASSERT_TRUE(solver.setupMesh(mesh));
    }
    ClothSolver solver;
};

// The threshold is strict: 0.5 leaves a flag at 0 and 0.51 sets it. Vertex 4 is painted 0.6, which
// passes for solid collision but not for self-collision. Among the vertices that belong to
// triangles only vertex 2 passes, and the triangles and edges that touch it are flagged.
TEST_F(CollisionMapTest, FlagsPassOneHalfStrictly) {
    using Flags = std::vector<std::uint8_t>;
    const Values painted = {0.5, 0.5, 0.51, 0.5, 0.6};
    ASSERT_TRUE(solver.setSelfCollisionMap(painted));
    ASSERT_TRUE(solver.setSolidCollisionMap(painted));
    EXPECT_EQ(solver.selfCollisionVertexFlags, (Flags{0, 0, 1, 0, 0}))
        << "a vertex without a triangle never self-collides";
    EXPECT_EQ(solver.solidCollisionVertexFlags, (Flags{0, 0, 1, 0, 1}));
    for (const Flags* triangleFlags :
         {&solver.selfCollisionTriangleFlags, &solver.solidCollisionTriangleFlags}) {
        EXPECT_EQ(*triangleFlags, (Flags{1, 1}));
    }
    // Edges (0,1), (1,2), (2,0), (1,3), (3,2).
    for (const Flags* edgeFlags : {&solver.selfCollisionEdgeFlags, &solver.solidCollisionEdgeFlags}) {
        EXPECT_EQ(*edgeFlags, (Flags{0, 1, 1, 0, 1}));
    }
    // Sending 0.5 everywhere clears flags set by the earlier map, so flags are rebuilt and not
    // accumulated.
    ASSERT_TRUE(solver.setSelfCollisionMap(Values(5, 0.5)));
    EXPECT_EQ(solver.selfCollisionTriangleFlags, (Flags{0, 0}));
    // The refused lists hold 1.0, which would set flags if any of it were applied.
    EXPECT_FALSE(solver.setSelfCollisionMap(Values(4, 1.0)));
    EXPECT_FALSE(solver.setSolidCollisionMap(Values(6, 1.0)));
    EXPECT_EQ(solver.selfCollisionTriangleFlags, (Flags{0, 0})) << "a refused map changes nothing";
}

// Region ids are not clamped or checked for range: -1 and 7 come back unchanged. For the solution
// map only the answer to a right and a wrong length is tested.
TEST_F(CollisionMapTest, RegionsAreStoredAsGivenAndSolutionMapsOnlyChecked) {
    ASSERT_TRUE(solver.setCollisionRegionMap({3, 0, -1, 7, 2}));
    EXPECT_EQ(solver.collisionRegionMap, (std::vector<int>{3, 0, -1, 7, 2}));
    EXPECT_FALSE(solver.setCollisionRegionMap({1, 1}));
    EXPECT_EQ(solver.collisionRegionMap[3], 7);
    EXPECT_TRUE(solver.setSolutionMap(Values(5, 0.3)));
    EXPECT_FALSE(solver.setSolutionMap(Values(2, 0.3)));
}

// Painting runs from 0 to 1 with 0.5 as the neutral middle, and values beyond the range are
// clamped: 1.7 gives pi, the same as 1.0.
TEST(MapShapeTest, WrinkleOffsetsSpanHalfATurnEitherWay) {
    ClothSolver solver;
    ASSERT_TRUE(solver.setupMesh(twoTriangles()));
    const std::pair<double, double> cases[] = {
        {0.5, 0.0}, {0.0, -std::numbers::pi}, {1.0, std::numbers::pi}, {1.7, std::numbers::pi}};
    for (const auto& [painted, offset] : cases) {
        // With one value on all vertices the hinge mean equals the painted value, so the
        // conversion is tested alone.
        ASSERT_TRUE(solver.setWrinkleMap(Values(4, painted)));
        EXPECT_EQ(solver.wrinkleMap[0], offset) << "painted " << painted;
    }
}

TEST(MapShapeTest, DistanceFactorsAreInThicknessUnitsAndAtLeastTheMinimum) {
    ClothSolver solver;
    ASSERT_TRUE(solver.setupMesh(twoTriangles()));
    solver.detector.thickness = solver.detector.minThickness = 0.1;
    ASSERT_TRUE(solver.setThicknessMap({-0.3, 0.2, 2.5, 1.0}));
    EXPECT_DOUBLE_EQ(solver.thicknessMap[0], 3.0);
    EXPECT_EQ(solver.thicknessMap[1], 1.0);
    EXPECT_EQ(solver.thicknessMap[2], 2.5);
}

// The facade must pass on both the data and the solver's answer, so a list of the wrong length has
// to come back as false.
TEST(MapShapeTest, FacadeForwardsMapsAndMaterials) {
    wfSolverAPI api;
    ASSERT_TRUE(api.setupMesh(twoTriangles()));
    EXPECT_TRUE(api.setDensityMap({1.0, 1.0, 0.0, 1.0}));
    EXPECT_FALSE(api.setShearMap({1.0}));
    EXPECT_TRUE(api.setCollisionRegionMap({1, 2, 3, 4}));
    MaterialInput material;
    material.density = 3.0;
    EXPECT_TRUE(api.setMaterials({material}));
    // Vertex 0 is a corner of one triangle of area 0.5: 3.0 * 0.5 / 3 = 0.5, times its map value
    // 1. Vertex 2 is painted 0 and gets no mass.
    EXPECT_DOUBLE_EQ(api.getMasses()[0], 0.5);
    EXPECT_EQ(api.getMasses()[2], 0.0);
    EXPECT_EQ(api.clothSolver()->collisionRegionMap[3], 4);
}

} // namespace
