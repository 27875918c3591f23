/*
 * Builds the cotton material and the corner pins that a sample scene hands to the solver.
 */
#include "app/SampleCloth.h"

MaterialInput sampleCotton() {
    MaterialInput cotton;
    cotton.density = 0.2;
    cotton.stretch = 100.0;
    cotton.compression = 100.0;
    cotton.shear = 0.05;
    cotton.stretchDamp = 0.01;
    cotton.bend = 1e-3;
    cotton.bendDamp = 1e-4;
    cotton.gravity[1] = -9.8;
    return cotton;
}

ConstraintInput pinFirstRowCorners(const MeshGeometry& sheet, int columns) {
    ConstraintInput pins;
    pins.active = true;
    pins.kind = 0;
    // With 31 columns this pins vertices 0 and 30, with three coordinates each copied from the
    // sheet as targets.
    for (const int corner : {0, columns - 1}) {
        pins.vertexIndices.push_back(corner);
        pins.targets.insert(pins.targets.end(), &sheet.positions[3 * corner],
                            &sheet.positions[3 * corner] + 3);
    }
    return pins;
}
