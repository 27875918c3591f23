#pragma once

#include "solver/StateSequence.h"

// The state of a sequence at normalised time x of its interval (0 the first state, 1 the last), by linear
// interpolation between the two neighbouring states at position (count - 1) x. 0 and 1 give exact copies.
// The output is left as it was, and the result is false, when there is nothing sound to give: an empty
// sequence, an x that is not a number, or two neighbouring states of different lengths. An x outside
// [0, 1] is held to the interval.
bool sampleStateSequence(const StateSequence& sequence, StateVector& state, double x);
