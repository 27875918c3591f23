/*
 * Drives collision response through callbacks that return collision counts, where 0 means done.
 * Correction passes run first with a stall test late in the sequence; the fail-safe loop is a
 * separate entry with a fixed iteration limit.
 */
#include "solver/CorrectionPasses.h"

namespace {

constexpr int kEarlyPassCount = 20;
constexpr int kLastPassAllowedToStall = 40;
constexpr int kFailSafeIterations = 40;

} // namespace

CorrectionPassOutcome runCorrectionPasses(const std::function<int(int pass)>& runPass,
                                          const std::function<void()>& enterLateResponse,
                                          const std::function<bool()>& interrupted) {
    CorrectionPassOutcome outcome;
    int previousCollisions = 0;
    for (int pass = 0;; ++pass) {
        if (pass == kEarlyPassCount) {
            enterLateResponse();
        }
        const int collisions = runPass(pass);
        outcome.passCount = pass + 1;
        const bool late = pass >= kEarlyPassCount;
        if (!late && collisions == 0) {
            return outcome;
        }
        // If passes 40 and 41 both find 5 collisions, pass 41 ends unresolved; with 4 it goes on.
        // The count must then keep falling, which bounds the loop.
        if (pass > kLastPassAllowedToStall && collisions >= previousCollisions) {
            outcome.unresolved = true;
            return outcome;
        }
        if (interrupted()) {
            outcome.interrupted = true;
            return outcome;
        }
        if (collisions == 0) {
            return outcome;
        }
        previousCollisions = collisions;
    }
}

bool runFailSafe(const std::function<int(int iteration)>& failSafe,
                 const std::function<bool()>& interrupted) {
    for (int iteration = 0; iteration < kFailSafeIterations; ++iteration) {
        if (failSafe(iteration) == 0) {
            return true;
        }
        if (interrupted()) {
            return false;
        }
    }
    // True means only that no interruption came; the last iteration may still have returned
    // non-zero.
    return true;
}
