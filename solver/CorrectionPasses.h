#pragma once

#include <functional>

// How the correction passes of one step ended.
struct CorrectionPassOutcome {
    bool interrupted = false;
    // The passes stopped because, late in the sequence, a pass no longer found fewer collisions than the
    // one before while collisions remained: the impact zones take over.
    bool unresolved = false;
    int passCount = 0;
};

// Runs correction passes p = 0, 1, 2, ... until one finds no collision. After twenty passes that all found
// collisions `enterLateResponse` is called once and the passes go on; from pass 41 on every pass must find
// fewer collisions than the one before, or the passes end unresolved. `interrupted` is polled after every
// pass but an early one that found nothing and one that ends the passes unresolved.
CorrectionPassOutcome runCorrectionPasses(const std::function<int(int pass)>& runPass,
                                          const std::function<void()>& enterLateResponse,
                                          const std::function<bool()>& interrupted);

// Calls the fail-safe procedure with iterations 0 to 39 until one returns 0, polling `interrupted` after
// every call that returned a non-zero value. Returns false when interrupted.
bool runFailSafe(const std::function<int(int iteration)>& failSafe, const std::function<bool()>& interrupted);
