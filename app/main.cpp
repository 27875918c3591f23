// weftrix: the command-line host. For now it drives the solver core directly on a built-in sample.
#include <cstdio>

#include "app/SheetMesh.h"
#include "solver/ClothSolver.h"
#include "solver/wfSolverAPI.h"

int main() {
    SheetSpec spec;
    spec.columns = 21;
    spec.rows = 21;
    spec.height = 1.0;
    MeshGeometry merged;
    merged.append(makeSheetMesh(spec), 0);
    std::printf("sample sheet: %d vertices, %d triangles, %d edges, %d face pairs\n", merged.vertexCount(),
                merged.triangleCount(), merged.edgeCount(), merged.facePairCount());

    wfSolverAPI solver;
    if (!solver.isValid()) {
        std::fprintf(stderr, "Weftrix : solver creation failed\n");
        return 1;
    }
    solver.setTimeStep(1.0 / 24.0);
    std::printf("solver created (plug-in version %d): time step %.6f s, current frame %d\n", pluginVersion(),
                solver.getTimeStep(), solver.getCurrentFrame());
    std::printf("mesh set-up and time stepping are not built yet: nothing was simulated\n");
    return 0;
}
