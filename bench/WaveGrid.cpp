// The wavy triangle grid that the host-geometry and constraint-node benchmarks measure on.
#include "WaveGrid.h"

#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MIntArray.h>
#include <maya/MPointArray.h>

#include <cmath>

// Points are laid down row by row in y, with n + 1 of them to a row; the index arithmetic below
// relies on that order.
MObject waveGrid(int n) {
    MPointArray points;
    for (int y = 0; y <= n; ++y) {
        for (int x = 0; x <= n; ++x) {
            points.append(MPoint(x, y, 0.3 * std::sin(0.7 * x) * std::cos(0.5 * y)));
        }
    }
    MIntArray counts;
    MIntArray connects;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // With n = 2, the cell x = 1, y = 1 has a = 4 and gives the triangles 4, 5, 8 and 4,
            // 8, 7.
            const int a = y * (n + 1) + x;
            for (const int corner : {a, a + 1, a + n + 2, a, a + n + 2, a + n + 1}) {
                connects.append(corner);
            }
            counts.append(3);
            counts.append(3);
        }
    }
    MFnMeshData dataFn;
    const MObject data = dataFn.create();
    // Naming the data object as parent puts the mesh into it instead of adding a shape to the
    // scene.
    MFnMesh().create(static_cast<int>(points.length()), static_cast<int>(counts.length()), points, counts,
                     connects, data);
    return data;
}
