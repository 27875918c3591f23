#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

#include "solver/SolverInputs.h"

// Blends of keyed input records between a frame's start and end values at the fraction f of the frame:
// numbers as start x (1 - f) + end x f, switches by logical AND, the rest (which vertices, which kind)
// from the end record.
double blendValue(double start, double end, double f);
ConstraintInput blendRecords(const ConstraintInput& start, const ConstraintInput& end, double f);
SpringInput blendRecords(const SpringInput& start, const SpringInput& end, double f);
AttachSpringInput blendRecords(const AttachSpringInput& start, const AttachSpringInput& end, double f);
GoalInput blendRecords(const GoalInput& start, const GoalInput& end, double f);
RestShapeInput blendRecords(const RestShapeInput& start, const RestShapeInput& end, double f);

// The rule shared by every keyed kind: lists of different lengths, and f = 1, take the end copy whole; f = 0
// takes the start copy; otherwise the current copy is rebuilt pair by pair.
template <typename Record> void blendKeyedInput(KeyedInput<std::vector<Record>>& input, double f) {
    if (input.start.size() != input.end.size() || f == 1.0) {
        input.current = input.end;
        return;
    }
    if (f == 0.0) {
        input.current = input.start;
        return;
    }
    input.current.clear();
    for (std::size_t i = 0; i < input.end.size(); ++i) {
        if constexpr (std::is_same_v<Record, double>) {
            input.current.push_back(blendValue(input.start[i], input.end[i], f));
        } else {
            input.current.push_back(blendRecords(input.start[i], input.end[i], f));
        }
    }
}
