// weftrix: the command-line host. For now it drives the solver core directly on a built-in sample.
#include <cstdio>
#include <numeric>

#include "app/SheetMesh.h"
#include "solver/MaterialInput.h"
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
    if (!solver.isValid() || !solver.setupMesh(merged)) {
        std::fprintf(stderr, "Weftrix : solver creation failed\n");
        return 1;
    }
    solver.setTimeStep(1.0 / 24.0);
    MaterialInput cotton;
    cotton.density = 0.15;
    solver.setMaterials({cotton});
    const double* masses = solver.getMasses();
    const double totalMass = std::accumulate(masses, masses + solver.getVertexCount(), 0.0);
    std::printf(
        "solver set up (plug-in version %d): time step %.6f s, collision thickness %.6f, total mass %.6f\n",
        pluginVersion(), solver.getTimeStep(), solver.getThickness(), totalMass);
    std::printf("time stepping is not built yet: nothing was simulated\n");
    return 0;
}
