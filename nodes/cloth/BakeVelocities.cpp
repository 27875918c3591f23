// Backward-difference velocities of baked samples.
#include "nodes/cloth/BakeVelocities.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Weights of x(t), x(t - h1) and x(t - h1 - h2) in the derivative at t of the parabola through them.
struct ThreePointWeights {
    double newest;
    double middle;
    double oldest;
};

// Differentiates the parabola through three unevenly spaced samples. The weights add up to zero,
// so a point at rest gets no velocity. With h1 = h2 = 0.5 the span is 1 and the weights are 3, -4
// and 1.
ThreePointWeights backwardWeights(double h1, double h2) {
    const double span = h1 + h2;
    return {(2.0 * h1 + h2) / (h1 * span), -span / (h1 * h2), h1 / (h2 * span)};
}

// The length of `out` sets the loop, so the caller trims it to 3n values; the inputs may be
// longer.
void velocity(const ThreePointWeights& weights, std::span<const double> newest,
              std::span<const double> middle, std::span<const double> oldest, std::span<double> out) {
    for (std::size_t k = 0; k < out.size(); ++k) {
        out[k] = weights.newest * newest[k] + weights.middle * middle[k] + weights.oldest * oldest[k];
    }
}

} // namespace

bool bakeVelocities(int n, const BakeGaps& gaps, const BakeHistory& history, const BakeStateBlocks& out) {
    if (n < 0) {
        return false;
    }
    const std::size_t count = 3 * static_cast<std::size_t>(n);
    const auto holdsAll = [count](auto span) { return span.size() >= count; };
    const auto usableGap = [](double gap) { return std::isfinite(gap) && gap > 0.0; };
    // Every check comes before the first write, so a refused call leaves the output untouched.
    // Zero gaps must be refused because the weights divide by them.
    if (!std::ranges::all_of(history, holdsAll) || !std::ranges::all_of(out, holdsAll) ||
        !std::ranges::all_of(gaps, usableGap)) {
        return false;
    }
    std::copy_n(history[0].begin(), count, out[0].begin());
    std::copy_n(history[1].begin(), count, out[1].begin());
    velocity(backwardWeights(gaps[0], gaps[1]), history[0], history[1], history[2], out[2].first(count));
    // The same formula moved one sample back, which is why the history needs a fourth sample and a
    // third gap.
    velocity(backwardWeights(gaps[1], gaps[2]), history[1], history[2], history[3], out[3].first(count));
    return true;
}
