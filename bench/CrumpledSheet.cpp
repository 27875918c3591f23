/*
 * Builds a square ClothSolver on the first request for a side and hands back the same object after
 * that. The mesh has to go in first, because the material arrays are sized from the triangle and
 * bend counts the solver then holds; the crumpling comes last. Callers share the solver, so what
 * one changes the next one sees.
 */
#include "bench/CrumpledSheet.h"

#include <map>
#include <memory>
#include <random>

#include "app/SheetMesh.h"

ClothSolver& crumpledSheet(int side) {
    static std::map<int, std::unique_ptr<ClothSolver>> sheets;
    std::unique_ptr<ClothSolver>& sheet = sheets[side];
    if (sheet) {
        return *sheet;
    }
    sheet = std::make_unique<ClothSolver>();
    SheetSpec spec;
    spec.columns = side;
    spec.rows = side;
    MeshGeometry merged;
    merged.append(makeSheetMesh(spec), 0);
    sheet->setupMesh(merged);
    sheet->setTimeStep(1.0 / 96.0);
    MaterialArrays& materials = sheet->materials;
    materials.stretch.assign(sheet->triangleCount, 100.0);
    materials.compression.assign(sheet->triangleCount, 10.0);
    materials.overrideCompression.assign(sheet->triangleCount, 1);
    materials.stretchDamp.assign(sheet->triangleCount, 0.1);
    materials.shear.assign(sheet->triangleCount, 0.5);
    materials.rubber.assign(sheet->triangleCount, 1.0);
    materials.bend.assign(sheet->bendCount, 0.01);
    materials.bendDamp.assign(sheet->bendCount, 0.01);
    materials.bendYield.assign(sheet->bendCount, 0.5);
    materials.bendPlasticity.assign(sheet->bendCount, 0.5);
    std::mt19937 random(1);
    std::uniform_real_distribution<double> offset(-0.2 / side, 0.2 / side);
    // Only the current buffer moves; the previous one keeps the positions from setup. At side 100
    // each coordinate shifts by at most 0.002.
    for (double& coordinate : sheet->positionBuffers[sheet->currentBuffer]) {
        coordinate += offset(random);
    }
    return *sheet;
}
