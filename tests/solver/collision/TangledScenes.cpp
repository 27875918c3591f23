// Tangled cloth scenes: a dome through a flat sheet, a folded flap through the other half, and a flap
// that dips through the other half along an arc from the fold back to the fold.
#include "tests/solver/collision/TangledScenes.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "tests/solver/collision/DetectorScenes.h"
#include "tests/support/PenetrationCount.h"

double DomeScene::domeHeight(double x, double z) const {
    const double h = unitSheetThickness(side);
    const double r2 = ((x - 0.5) * (x - 0.5) + (z - 0.5) * (z - 0.5)) / (domeRadius * domeRadius);
    const double bump = r2 < 1.0 ? (1.0 - r2) * (1.0 - r2) : 0.0;
    return h * (-below + (above + below) * bump);
}

double DomeScene::loopRadius() const {
    // (1 - r^2)^2 = below / (above + below) where the dome meets height 0.
    return domeRadius * std::sqrt(1.0 - std::sqrt(below / (above + below)));
}

MeshGeometry DomeScene::mesh() const {
    MeshGeometry merged;
    merged.append(unitSheet(side), 0);
    MeshGeometry dome = unitSheet(side);
    const double shift = 0.37 / (side - 1);
    for (std::size_t v = 0; v < dome.positions.size(); v += 3) {
        dome.positions[v] += shift;
        dome.positions[v + 2] += 0.61 * shift;
        dome.positions[v + 1] = domeHeight(dome.positions[v], dome.positions[v + 2]);
    }
    merged.append(dome, 1);
    return merged;
}

MeshGeometry FoldThroughScene::mesh() const {
    const double h = unitSheetThickness(side);
    const double dx = 1.0 / (side - 1);
    MeshGeometry merged;
    merged.append(foldedUnitSheet(side,
                                  [&](double, double* p) {
                                      // From `over` next to the fold down to `under` at the free edge.
                                      p[1] = h * (-under + (over + under) * p[0] / 0.5);
                                      // Shifted by a fraction of a cell, so that no row of the flap lies in
                                      // the plane of a row below.
                                      p[2] = -flapMargin + 0.17 * dx + (1.0 + 2.0 * flapMargin) * p[2];
                                  }),
                  0);
    return merged;
}

double FoldedArcScene::arcSide(double fromFold, double z) const {
    return (fromFold * fromFold + (z - centre) * (z - centre)) / (radius * radius) - 1.0;
}

MeshGeometry FoldedArcScene::mesh() const {
    const double h = unitSheetThickness(side);
    const double dx = 1.0 / (side - 1);
    MeshGeometry merged;
    merged.append(foldedUnitSheet(side,
                                  [&](double fromFold, double* p) {
                                      p[2] += 0.17 * dx;
                                      const double where = std::clamp(arcSide(fromFold, p[2]), -1.0, 1.0);
                                      p[1] = h * depth * std::min(1.0, fromFold / (2.0 * dx)) * where;
                                  }),
                  0);
    return merged;
}

bool FoldThroughScene::inFlap(int v) const {
    return (v % side) > (side - 1) / 2;
}

void prepareTangledCloth(ClothSolver& solver, const MeshGeometry& mesh) {
    ASSERT_TRUE(solver.setupMesh(mesh));
    MaterialInput material;
    material.density = 0.2;
    material.stretch = 50.0;
    material.shear = 5.0;
    material.bend = 1e-5;
    std::vector<MaterialInput> materials(static_cast<std::size_t>(mesh.patternCount), material);
    ASSERT_TRUE(solver.setMaterials(materials));
    SolverParameters settings;
    settings.selfCollision = true;
    settings.selfRecovery = true;
    settings.solidCollision = false;
    settings.selfContinuous = false;
    settings.proximityForce = 1000.0;
    settings.cgTolerance = 1e-10;
    solver.setParameters(settings);
    solver.setTimeStep(1.0 / 240.0);
}

void analyze(ClothSolver& solver) {
    solver.detector.selfRecovery = solver.parameters.selfRecovery;
    solver.detector.updateBoxes(solver.positionBuffers[solver.currentBuffer].data());
    solver.detector.analyzeIntersections();
}

int crossingTrianglePairs(const ClothSolver& solver) {
    return countIntersectingTrianglePairs(solver.positionBuffers[solver.currentBuffer], solver.triangles);
}
