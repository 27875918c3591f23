// The per-vertex strain measure of given positions: what the stretch term writes during a step.
#include <algorithm>
#include <cstdio>

#include "solver/ClothSolver.h"
#include "solver/forces/ElementAssembly.h"
#include "solver/forces/StretchShear.h"

// Measures the positions passed in, not the current buffer. A size other than dofCount returns
// false before strain is cleared, so the old values survive.
bool ClothSolver::CalcStrainEnergy(const std::vector<double>& positions) {
    if (positions.size() != static_cast<std::size_t>(dofCount)) {
        return false;
    }
    std::fill(strain.begin(), strain.end(), 0.0);
    const double* x = positions.data();
    forEachElementByGroups(triangleGroups, [&](int t) {
        // Unlike addStretchTriangle, this also measures triangles whose corners are all held.
        if (restArea[t] == 0.0) {
            return;
        }
        const int* corners = &triangles[3 * t];
        const Vector3 points[3] = {Vector3::at(x, corners[0]), Vector3::at(x, corners[1]),
                                   Vector3::at(x, corners[2])};
        StretchMeasure measure;
        if (!measureStretch(points, &restInverse[4 * t], materials.rubber[t], measure)) {
            std::fprintf(stderr, "zero area triangle %d\n", t);
            return;
        }
        for (int m = 0; m < 3; ++m) {
            // Each vertex gets the plain sum over its triangles. The unguarded += works because
            // triangles running in parallel share no vertex.
            strain[corners[m]] += measure.strainMeasure;
        }
    });
    return true;
}
