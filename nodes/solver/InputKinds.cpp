// Gathers the solver's input kinds that are stale for a frame.
#include "nodes/solver/InputKinds.h"

void gatherStaleKinds(wfSolver& solver, int frame, const MDGContext& context) {
    for (const InputKind& kind : kInputKinds) {
        wfSolverAPI& api = *solver.solverApi;
        if ((api.*kind.stamp)() != frame) {
            (solver.*kind.gather)(context);
            (api.*kind.setStamp)(frame);
        }
    }
}
