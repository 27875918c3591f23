// Gathers and stamps the solver's input kinds.
#include "nodes/solver/InputKinds.h"

// Each stamp is set right after its gatherer ran, so a second call for the same frame gathers
// nothing, even at a different context.
void gatherStaleKinds(wfSolver& solver, int frame, const MDGContext& context) {
    for (const InputKind& kind : kInputKinds) {
        wfSolverAPI& api = *solver.solverApi;
        if ((api.*kind.stamp)() != frame) {
            (solver.*kind.gather)(context);
            (api.*kind.setStamp)(frame);
        }
    }
}

void stampEveryKind(wfSolverAPI& api, int frame) {
    for (const InputKind& kind : kInputKinds) {
        (api.*kind.setStamp)(frame);
    }
}
