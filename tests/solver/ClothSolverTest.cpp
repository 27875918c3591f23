/*
 * These tests pin the state of a solver around its set-up: the values after construction, the
 * coefficients that follow from the time step, and the arrays that allocateArrays creates and
 * releaseArrays drops. The counts of vertices, triangles, edges and bends drive the allocation, so
 * they are set before it. Input fields may be filled earlier, and allocation then fits them to
 * three values per vertex.
 */
#include "solver/ClothSolver.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

// 64 bytes is the alignment the tests require of the solver's work vectors.
bool isAligned(const void* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer) % 64 == 0;
}

void setCounts(ClothSolver& solver, int vertices, int triangles, int edges, int bends) {
    solver.vertexCount = vertices;
    // Each vertex has three degrees of freedom, so this count has to change together with the
    // vertex count.
    solver.dofCount = 3 * vertices;
    solver.triangleCount = triangles;
    solver.edgeCount = edges;
    solver.bendCount = bends;
}

} // namespace

TEST(ClothSolverTest, ConstructionDefaults) {
    const ClothSolver solver;
    EXPECT_DOUBLE_EQ(solver.timeStep, 1.0 / 90.0);
    // Both coefficients follow from the step h = 1/90: 2/3 of h is 1/135, and 4/9 of h squared is
    // 4/72900 = 1/18225.
    EXPECT_DOUBLE_EQ(solver.dampingCoefficient, 1.0 / 135.0);
    EXPECT_DOUBLE_EQ(solver.stiffnessCoefficient, 1.0 / 18225.0);
    EXPECT_EQ(solver.parameters.maxCGIteration, 1000);
    EXPECT_TRUE(solver.parameters.selfCollision);
    EXPECT_TRUE(solver.parameters.solidCollision);
    EXPECT_TRUE(solver.parameters.selfContinuous);
    EXPECT_FALSE(solver.parameters.sharpFeature);
    EXPECT_FALSE(solver.interpolateInputs);
    // The current frame starts at -1 and the stamps below at -2, so no stamp matches the current
    // frame in a new solver.
    EXPECT_EQ(solver.currentFrame, -1);
    for (const int stamp : {solver.contactStateFrame, solver.constraintFrame, solver.springFrame,
                            solver.fieldFrame, solver.goalFrame, solver.restShapeFrame}) {
        EXPECT_EQ(stamp, -2);
    }
    EXPECT_EQ(solver.bufferIndex, 0);
    // The three roles start on three different buffers, so writing the next positions cannot
    // overwrite the current or previous ones.
    EXPECT_EQ(solver.previousBuffer, 0);
    EXPECT_EQ(solver.currentBuffer, 1);
    EXPECT_EQ(solver.nextBuffer, 2);
    EXPECT_EQ(solver.interrupt, nullptr);
    EXPECT_EQ(solver.vertexCount, 0);
    EXPECT_EQ(solver.blockEntries, nullptr);
    EXPECT_DOUBLE_EQ(solver.detector.thickness, 0.005);
    EXPECT_DOUBLE_EQ(solver.detector.boxMargin, 1.0 / 380.0);
    EXPECT_EQ(solver.handler.colliders, nullptr);
    EXPECT_EQ(solver.colliders.previousIndex, 0);
    EXPECT_EQ(solver.colliders.currentIndex, 1);
}

TEST(ClothSolverTest, TimeStepSetsBothCoefficients) {
    ClothSolver solver;
    solver.setTimeStep(0.01);
    EXPECT_EQ(solver.timeStep, 0.01);
    // Exact comparison also fixes the order of the multiplications, since another grouping could
    // round differently in the last bit.
    EXPECT_EQ(solver.dampingCoefficient, (2.0 / 3.0) * 0.01);
    EXPECT_EQ(solver.dampingCoefficient, 0.006666666666666666) << "the double nearest 2/3 times h";
    EXPECT_EQ(solver.stiffnessCoefficient, (4.0 / 9.0) * 0.01 * 0.01);
    EXPECT_DOUBLE_EQ(solver.stiffnessCoefficient, 0.00004444444444444444);
}

TEST(ClothSolverTest, ParametersAreCopiedWhole) {
    ClothSolver solver;
    SolverParameters settings;
    // 77 and the false flag below differ from the constructed 1000 and true, so a member left out
    // of the copy would show.
    settings.maxCGIteration = 77;
    settings.cgTolerance = 1e-4;
    settings.selfCollision = false;
    settings.gravity[1] = -9.8;
    settings.lengthScale = 2.0;
    solver.setParameters(settings);
    EXPECT_EQ(solver.parameters.maxCGIteration, 77);
    EXPECT_EQ(solver.parameters.cgTolerance, 1e-4);
    EXPECT_FALSE(solver.parameters.selfCollision);
    EXPECT_EQ(solver.parameters.gravity[1], -9.8);
    EXPECT_EQ(solver.parameters.lengthScale, 2.0);
}

TEST(ClothSolverTest, AllocationSizesAndInitialValues) {
    ClothSolver solver;
    // Four vertices, two triangles, five edges and one bend are the counts of two triangles
    // sharing an edge. They all differ, which helps to expose an array sized by the wrong count.
    setCounts(solver, 4, 2, 5, 1);
    solver.allocateArrays();

    for (int role = 0; role < 3; ++role) {
        EXPECT_EQ(solver.positionBuffers[role].size(), 12u);
        EXPECT_EQ(solver.velocityBuffers[role], std::vector<double>(12, 0.0));
    }
    // Each edge has two slots, and -1 marks a slot without a triangle.
    EXPECT_EQ(solver.edgeTriangles, std::vector<int>(10, -1));
    EXPECT_EQ(solver.restInverse.size(), 8u);
    EXPECT_EQ(solver.bendElements.size(), 6u);
    // Collision flags start at 1, so edges and triangles take part until they are switched off.
    EXPECT_EQ(solver.selfCollisionEdgeFlags, std::vector<std::uint8_t>(5, 1));
    EXPECT_EQ(solver.solidCollisionTriangleFlags, std::vector<std::uint8_t>(2, 1));
    // The stretch, density and bend maps start at the neutral factor 1, while the wrinkle map
    // starts at 0.
    EXPECT_EQ(solver.stretchMap, std::vector<double>(2, 1.0));
    EXPECT_EQ(solver.densityMap, std::vector<double>(4, 1.0));
    EXPECT_EQ(solver.bendMap, std::vector<double>(1, 1.0));
    EXPECT_EQ(solver.wrinkleMap, std::vector<double>(1, 0.0));
    EXPECT_EQ(solver.materials.mass, std::vector<double>(4, 0.0)) << "materials start zeroed";
    EXPECT_EQ(solver.materials.gravity, std::vector<double>(12, 0.0));
    EXPECT_EQ(solver.materials.bendYield, std::vector<double>(1, 0.0));
    EXPECT_EQ(solver.constraintFlag, std::vector<std::int8_t>(4, 0));
    // Index 3 is the last vertex, so this also shows that the partner lists reach the end of the
    // vertex range.
    EXPECT_EQ(solver.shortSpringPartners[3].capacity(), 5);
    for (const auto* work : {&solver.preconditionedResidual, &solver.searchDirection,
                             &solver.directionProduct, &solver.reducedResidual, &solver.fullRhs,
                             &solver.fullSolution, &solver.reducedRhs, &solver.reducedSolution}) {
        ASSERT_EQ(work->size(), 12u);
        EXPECT_TRUE(isAligned(work->data()));
        // Element 11 is the last of 3 * 4 values, where zeroing that stops short would show.
        EXPECT_EQ((*work)[11], 0.0);
    }
}

TEST(ClothSolverTest, FieldsKeepTheirValuesUpToThreeNOverAllocation) {
    ClothSolver solver;
    // Two vertices need six values. Seven are cut to six, the two given below are padded with
    // zeros, and a field left empty becomes six zeros.
    solver.velocityField.current = {1, 2, 3, 4, 5, 6, 7};
    solver.externalForce.end = {9, 8};
    setCounts(solver, 2, 1, 3, 0);
    solver.allocateArrays();
    EXPECT_EQ(solver.velocityField.current, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(solver.externalForce.end, (std::vector<double>{9, 8, 0, 0, 0, 0}));
    EXPECT_EQ(solver.externalForce.current, std::vector<double>(6, 0.0));
}

TEST(ClothSolverTest, ReleaseFreesEverythingAllocated) {
    ClothSolver solver;
    setCounts(solver, 4, 2, 5, 1);
    solver.allocateArrays();
    solver.releaseArrays();
    // Vectors must end up empty and raw pointers null, so that nothing still refers to the old
    // sizes.
    EXPECT_TRUE(solver.positionBuffers[1].empty());
    EXPECT_TRUE(solver.densityMap.empty());
    EXPECT_TRUE(solver.wrinkleMap.empty());
    EXPECT_TRUE(solver.gravityMap.empty());
    EXPECT_TRUE(solver.fullSolution.empty());
    EXPECT_TRUE(solver.selfCollisionVertexFlags.empty());
    EXPECT_EQ(solver.shortSpringPartners, nullptr);
    EXPECT_EQ(solver.blockEntries, nullptr);
    // A second allocation after a release starts afresh.
    setCounts(solver, 3, 1, 3, 0);
    // The counts differ from the first round, so a density map left over with four values would
    // fail the check for three.
    solver.allocateArrays();
    EXPECT_EQ(solver.densityMap.size(), 3u);
}
