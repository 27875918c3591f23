// A sheet folded slowly onto itself: the repulsion alone keeps the layers apart, with the correction
// passes off, and the folded half comes to rest one pair rest distance above the other.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "app/SheetMesh.h"
#include "solver/ClothSolver.h"
#include "tests/support/PenetrationCount.h"

namespace {

#ifdef WEFTRIX_SANITIZE
constexpr int kColumns = 7;
#else
constexpr int kColumns = 9;
#endif
constexpr int kRows = 4;
constexpr double kPi = 3.14159265358979323846;

// A strip of kColumns x kRows vertices, x from 0 to 1 across the fold at x = 0.5, z along the fold.
struct FoldScene {
    FoldScene() {
        SheetSpec spec;
        spec.columns = kColumns;
        spec.rows = kRows;
        spec.width = 1.0;
        spec.depth = (kRows - 1) / (kColumns - 1.0);
        MeshGeometry mesh;
        mesh.append(makeSheetMesh(spec), 0);
        EXPECT_TRUE(solver.setupMesh(mesh));
        MaterialInput material;
        material.density = 0.2;
        material.stretch = 50.0;
        material.shear = 5.0;
        material.bend = 1e-5;
        material.gravity[1] = -9.8;
        EXPECT_TRUE(solver.setMaterials({material}));
        SolverParameters settings;
        settings.selfCollision = true;
        settings.solidCollision = false;
        settings.selfContinuous = false;
        settings.proximityForce = 1000.0;
        settings.cgTolerance = 1e-10;
        solver.setParameters(settings);
        solver.setTimeStep(1.0 / 240.0);
        thickness = solver.detector.thickness;
    }

    int vertex(int column, int row) const { return row * kColumns + column; }
    const double* position(int v) const { return &solver.positionBuffers[solver.currentBuffer][3 * v]; }

    // Holds the columns up to the fold at their flat places and, while `edgeAngle` is given, carries the
    // free edge on a half circle around the fold to the angle, ending one rest distance above the other half.
    void holdAndCarry(const double* edgeAngle) {
        ConstraintInput held;
        held.active = true;
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; 2 * column <= kColumns - 1; ++column) {
                const int v = vertex(column, row);
                held.vertexIndices.push_back(v);
                held.targets.insert(held.targets.end(), {solver.positionBuffers[0][3 * v], 0.0,
                                                         solver.positionBuffers[0][3 * v + 2]});
            }
        }
        std::vector<ConstraintInput> records = {held};
        if (edgeAngle) {
            ConstraintInput edge;
            edge.active = true;
            const double x = 0.5 + 0.5 * std::cos(*edgeAngle);
            const double y = 0.5 * std::sin(*edgeAngle) + thickness * (1.0 - std::cos(*edgeAngle)) / 2.0;
            for (int row = 0; row < kRows; ++row) {
                const int v = vertex(kColumns - 1, row);
                edge.vertexIndices.push_back(v);
                edge.targets.insert(edge.targets.end(), {x, y, solver.positionBuffers[0][3 * v + 2]});
            }
            records.push_back(edge);
        }
        solver.setConstraints(records);
    }

    int crossings() const {
        return countIntersectingTrianglePairs(solver.positionBuffers[solver.currentBuffer], solver.triangles);
    }

    ClothSolver solver;
    StepStats stats;
    double thickness = 0.0;
};

TEST(FoldedSheet, LayersNeverCrossAndComeToRestOneRestDistanceApart) {
    FoldScene scene;
    // The edge moves 0.5 dAngle per step: at most 0.095 thickness units.
    const double step = 0.95 * 0.1 * scene.thickness / 0.5;
    int steps = 0;
    for (double angle = step; angle < kPi + step; angle += step) {
        const double clamped = std::min(angle, kPi);
        scene.holdAndCarry(&clamped);
        ASSERT_EQ(scene.solver.Advance(scene.stats), 1);
        ASSERT_EQ(scene.crossings(), 0) << "while folding, step " << steps << ", angle " << clamped;
        ++steps;
    }
    scene.holdAndCarry(nullptr);
    for (int k = 0; k < 480; ++k) {
        ASSERT_EQ(scene.solver.Advance(scene.stats), 1);
        ASSERT_EQ(scene.crossings(), 0) << "after the release, step " << k;
    }

    // Away from the fold, the folded columns lie over the held ones at the pair rest distance, 0.15 L with
    // all factors 1: the thickness unit.
    const double rest = 0.15 * scene.solver.meanEdgeLength;
    for (int column = (kColumns - 1) / 2 + 2; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            const double* p = scene.position(scene.vertex(column, row));
            EXPECT_LT(p[0], 0.5 - 1.5 / (kColumns - 1)) << "folded over, column " << column;
            EXPECT_NEAR(p[1], rest, 0.02 * rest) << "column " << column << ", row " << row;
        }
    }
}

} // namespace
