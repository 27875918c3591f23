#pragma once

// Statistics of one time step, or summed over the sub-steps of a frame.
struct StepStats {
    int cgIterations = 0;
    double solveSeconds = 0.0;     // contact state, assembly, solve and the two integration updates
    double collisionSeconds = 0.0; // detection, correction passes, fail-safe and contact constraints
    double totalSeconds = 0.0;

    void reset() { *this = StepStats{}; }
    StepStats& add(const StepStats& other) {
        cgIterations += other.cgIterations;
        solveSeconds += other.solveSeconds;
        collisionSeconds += other.collisionSeconds;
        totalSeconds += other.totalSeconds;
        return *this;
    }
};
