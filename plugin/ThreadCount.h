#pragma once

// The OpenMP thread count the plug-in last applied: a process-wide setting of the runtime that governs
// every later parallel loop of the solver.
namespace weftrix {

int numThreads();
// Applies the runtime's maximum thread count and keeps it.
void applyMaximumThreadCount();

} // namespace weftrix
