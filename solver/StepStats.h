#pragma once

// Statistics of one time step, or summed over the sub-steps of a frame.
struct StepStats {
    int cgIterations = 0;
    int correctionPasses = 0;      // continuous collision passes
    int failSafeIterations = 0;    // impact-zone iterations after passes that did not settle
    double solveSeconds = 0.0;     // contact state, assembly, solve and the two integration updates
    double collisionSeconds = 0.0; // detection, correction passes, fail-safe and contact constraints
    double totalSeconds = 0.0;

    void reset() { *this = StepStats{}; }
    StepStats& add(const StepStats& other) {
        cgIterations += other.cgIterations;
        correctionPasses += other.correctionPasses;
        failSafeIterations += other.failSafeIterations;
        solveSeconds += other.solveSeconds;
        collisionSeconds += other.collisionSeconds;
        totalSeconds += other.totalSeconds;
        return *this;
    }
};
