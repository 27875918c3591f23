#pragma once

// The OpenMP thread count the plug-in last applied: a process-wide setting of the runtime that governs
// every later parallel loop of the solver.
namespace weftrix {

// The count last applied; 0 when the runtime's maximum read at load is in force.
int numThreads();
// Reads the runtime's maximum thread count, keeps it as the count that 0 stands for, and applies it.
void applyMaximumThreadCount();
// Applies a count asked for by the user and returns the count kept: 0 or less keeps 0 and applies the
// maximum read at load (asking the runtime again would give back the last count set); a count above four
// threads per processor is held there, so that a typing slip cannot start thousands of threads.
int applyThreadCount(int requested);

} // namespace weftrix
