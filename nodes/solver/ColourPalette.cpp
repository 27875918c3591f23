// Classifies painted vertex colours into collision-region classes.
#include "nodes/solver/ColourPalette.h"

#include <cmath>

namespace {

constexpr float kTolerance = 0.01f;

bool unpainted(const PaintedColour& colour) {
    // NaN fails each comparison in matches, so without this test such a colour would never find
    // its own entry and would grow the palette at each vertex.
    const bool finite =
        std::isfinite(colour.red) && std::isfinite(colour.green) && std::isfinite(colour.blue);
    return !finite || (colour.red < kTolerance && colour.green < kTolerance && colour.blue < kTolerance);
}

bool matches(const PaintedColour& a, const PaintedColour& b) {
    return std::fabs(a.red - b.red) < kTolerance && std::fabs(a.green - b.green) < kTolerance &&
           std::fabs(a.blue - b.blue) < kTolerance;
}

} // namespace

int ColourPalette::classOf(const PaintedColour& colour) {
    if (unpainted(colour)) {
        return 0;
    }
    // With reds 0.500 and 0.512 stored in that order and the other channels equal, 0.506 fits both
    // and gets class 2.
    for (std::size_t i = entries_.size(); i-- > 0;) {
        if (matches(entries_[i], colour)) {
            return static_cast<int>(i) + 1;
        }
    }
    entries_.push_back(colour);
    return static_cast<int>(entries_.size());
}
