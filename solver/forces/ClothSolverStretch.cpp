// The in-plane elastic term: stretch along the rest axes and shear along the diagonals of every triangle.
#include <cstdio>

#include "solver/ClothSolver.h"
#include "solver/forces/ElementAssembly.h"
#include "solver/forces/StretchShear.h"

namespace {

// Runs concurrently for the triangles of one colour group, so it may write only to its own corners
// and to its own block entries.
void addStretchTriangle(ClothSolver& solver, int t, const double* x, const JacobianWeights& weights) {
    const int* corners = &solver.triangles[3 * t];
    const double area = solver.restArea[t];
    // A fully held triangle is left out of strain as well as out of the system.
    if (area == 0.0 || allCornersHeld(solver, corners)) {
        return;
    }
    const MaterialArrays& materials = solver.materials;
    StretchTriangle triangle;
    for (int m = 0; m < 3; ++m) {
        triangle.corners[m] = Vector3::at(x, corners[m]);
    }
    triangle.restInverse = &solver.restInverse[4 * t];
    triangle.restArea = area;
    triangle.material.stretch = materials.stretch[t];
    triangle.material.compression = materials.compression[t];
    triangle.material.overrideCompression = materials.overrideCompression[t] != 0;
    triangle.material.stretchDamp = materials.stretchDamp[t];
    triangle.material.shear = materials.shear[t];
    triangle.material.rubber = materials.rubber[t];

    StretchShare share;
    // The exit comes before the first write to the solver, so a failed triangle leaves no partial
    // share behind.
    if (!stretchShear(triangle, weights, share)) {
        // One call, so that lines from several threads do not interleave.
        std::fprintf(stderr, "zero area triangle %d\n", t);
        return;
    }
    // Strain accumulates across triangles and is not cleared here or in CalcStretch.
    for (int m = 0; m < 3; ++m) {
        solver.strain[corners[m]] += share.strain;
    }
    // Three block indices per triangle, for the corner pairs (0, 1), (0, 2) and (1, 2): triangle 5
    // uses entries 15 to 17.
    addElementShare(solver, corners, &solver.triangleBlockIndices[3 * t], share.share);
}

} // namespace

void ClothSolver::CalcStretch() {
    const double* x = positionBuffers[currentBuffer].data();
    // The weights are the same for the whole pass. Damping takes dampingCoefficient here, where
    // the springs take timeStep.
    const JacobianWeights weights{stiffnessCoefficient * parameters.consistentDampingFactor,
                                  dampingCoefficient};
    forEachElementByGroups(triangleGroups, [&](int t) { addStretchTriangle(*this, t, x, weights); });
}
