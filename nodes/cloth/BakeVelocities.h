#pragma once

#include <array>
#include <span>

// The state a per-frame bake writes for one sample: positions and velocities estimated from the samples of
// an animated mesh by second-order backward differences.

// Positions of the last four samples, newest first, each 3n doubles (x, y, z per vertex).
using BakeHistory = std::array<std::span<const double>, 4>;
// The four blocks of a state vector, each 3n doubles: positions, previous positions, velocities, previous
// velocities.
using BakeStateBlocks = std::array<std::span<double>, 4>;

// Seconds between consecutive samples of the history, newest gap first: gaps[0] lies between history[0] and
// history[1], gaps[2] between history[2] and history[3]. Each must be above zero.
using BakeGaps = std::array<double, 3>;

// out[0] and out[1] copy history[0] and history[1]; out[2] is the velocity at history[0]'s time and out[3]
// the velocity at history[1]'s, each from three samples by the three-point formula for the gaps between
// them. With equal gaps dt this is (1.5 x0 - 2 x1 + 0.5 x2) / dt. False, writing nothing, when n is negative,
// a span holds fewer than 3n doubles or a gap is not a finite number above zero.
bool bakeVelocities(int n, const BakeGaps& gaps, const BakeHistory& history, const BakeStateBlocks& out);
