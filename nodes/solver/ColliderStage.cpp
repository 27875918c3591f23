// The colliders' place among the solver node's input kinds.
#include "nodes/solver/wfSolver.h"

// No collider or collision relation reaches the solver from this node yet: the cloths collide only with
// themselves and each other, every pair allowed. The stage keeps its place, and its stamp, in the order.
void wfSolver::gatherCollidersAndRelations(const MDGContext& /*context*/) {}
