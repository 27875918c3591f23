#pragma once

#include <vector>

// The states of one frame interval in time order, equally spaced: the first at the start of the interval,
// the last at its end. Each is a state vector of 12N values (current positions, previous positions,
// current velocities, previous velocities).
using StateVector = std::vector<double>;
using StateSequence = std::vector<StateVector>;
