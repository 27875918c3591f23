// Folded sheets for the self-collision benchmarks.
#include "bench/FoldedSheet.h"

#include <cmath>
#include <utility>

#include "app/SampleCloth.h"
#include "app/SheetMesh.h"

MeshGeometry foldedSheetMesh(int side, const std::function<double(int)>& foldedHeight) {
    SheetSpec spec;
    spec.columns = spec.rows = side;
    MeshGeometry mesh = makeSheetMesh(spec);
    const double cell = 1.0 / (side - 1);
    // 0.15 times the mean edge of a right triangle with legs of one cell, (1 + 1 + 1.414) / 3 =
    // 1.138 cells. At side 200 that is about 0.00086.
    const double thickness = 0.15 * cell * (2.0 + std::sqrt(2.0)) / 3.0;
    for (std::size_t v = 0; v < mesh.positions.size() / 3; ++v) {
        double* p = &mesh.positions[3 * v];
        if (p[0] > 0.5) {
            // Mirroring alone would put each folded vertex exactly over a lower one; the third of
            // a cell prevents that. A vertex at exactly 0.5, as an odd side has, stays in the
            // lower half.
            p[0] = 1.0 - p[0] + cell / 3.0;
            p[1] = foldedHeight(static_cast<int>(v)) * thickness;
        }
    }
    MeshGeometry merged;
    merged.append(mesh, 0);
    return merged;
}

void setUpFoldedSheetSolver(ClothSolver& solver, const MeshGeometry& mesh, bool selfRecovery) {
    solver.setupMesh(mesh);
    SolverParameters settings;
    settings.selfRecovery = selfRecovery;
    settings.solidCollision = false;
    settings.selfContinuous = false;
    settings.proximityForce = 1000.0;
    settings.cgTolerance = 1e-6;
    solver.setParameters(settings);
    solver.setMaterials({sampleCotton()});
    solver.setTimeStep(1.0 / 48.0);
}

FoldedSheetScenes::FoldedSheetScenes(std::function<MeshGeometry(int)> mesh, bool selfRecovery)
    : mesh_(std::move(mesh)), selfRecovery_(selfRecovery) {}

// The state is saved straight after setup, before any step has run. Scenes are held by pointer and
// not erased, so a returned reference stays valid while other keys are added.
FoldedSheetScene& FoldedSheetScenes::operator[](int key) {
    std::unique_ptr<FoldedSheetScene>& scene = scenes_[key];
    if (!scene) {
        scene = std::make_unique<FoldedSheetScene>();
        setUpFoldedSheetSolver(scene->solver, mesh_(key), selfRecovery_);
        scene->solver.saveState(scene->state);
    }
    return *scene;
}
