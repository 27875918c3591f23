// Turns the solver node's settings into the values the solver takes.
#include "nodes/solver/SettingsArithmetic.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

double cgTolerance(int accuracy) {
    // Repeated squaring over the bits of |a| keeps every exactly representable power exact.
    double power = 1.0;
    double square = 10.0;
    for (std::uint64_t bits = std::llabs(static_cast<long long>(accuracy)); bits != 0; bits >>= 1) {
        if ((bits & 1u) != 0) {
            power *= square;
        }
        square *= square;
    }
    return accuracy > 0 ? 1.0 / power : power;
}

double dampingConsistency(bool consistent, int frameSamples, int referenceFrameSamples) {
    if (!consistent) {
        return 1.0;
    }
    return std::max(1.0, static_cast<double>(frameSamples) / std::max(referenceFrameSamples, 1));
}

double timeStepSeconds(double secondsPerFrame, int frameSamples, int timeScale) {
    const std::int64_t stepsPerFrame = static_cast<std::int64_t>(std::max(frameSamples, 1)) *
                                       static_cast<std::int64_t>(std::max(timeScale, 1));
    return secondsPerFrame / static_cast<double>(stepsPerFrame);
}
