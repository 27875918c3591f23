// Linear sampling of the states kept for one frame interval.
#include "nodes/cloth/StateSampling.h"

#include <algorithm>
#include <cmath>

// Blends the two states around a position in the sequence, writing to the output only after the
// checks have passed.
bool sampleStateSequence(const StateSequence& sequence, StateVector& state, double x) {
    if (sequence.empty() || std::isnan(x)) {
        return false;
    }
    x = std::clamp(x, 0.0, 1.0);
    if (x == 1.0) {
        state = sequence.back();
        return true;
    }
    if (x == 0.0) {
        state = sequence.front();
        return true;
    }
    const double position = static_cast<double>(sequence.size() - 1) * x;
    const auto index = static_cast<std::size_t>(std::floor(position));
    // A single state, or rounding for an x just below 1, leaves no state after this one to blend
    // with.
    if (index + 1 >= sequence.size()) {
        state = sequence[index];
        return true;
    }
    const StateVector& before = sequence[index];
    const StateVector& after = sequence[index + 1];
    if (before.size() != after.size()) {
        return false;
    }
    // With 5 states and x = 0.3 the position is 1.2, so index is 1, t is about 0.2, and state 1
    // weighs 0.8 against 0.2 for state 2.
    const double t = position - static_cast<double>(index);
    state.resize(before.size());
    for (std::size_t k = 0; k < before.size(); ++k) {
        state[k] = (1.0 - t) * before[k] + t * after[k];
    }
    return true;
}
