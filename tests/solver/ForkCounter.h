#pragma once

// Counts the parallel regions that start a team of more than one thread (forks), by standing in for the
// OpenMP runtime's region entry point in the test executable: the solver's regions resolve to the stand-in,
// which counts and hands the region on to the runtime.
long forkCount();

// The forks that run() starts.
template <typename Run> long forksOf(Run run) {
    const long before = forkCount();
    run();
    return forkCount() - before;
}
