#pragma once

#include "solver/StateSequence.h"

#include <span>

// The frame bookkeeping of a cloth's evaluation: which frame interval an evaluated time falls in, whether
// the states a solver node delivered fit the cloth, and whether a stored frame's files are kept.

// The evaluated frame is startFrame + frameOffset; the states of the interval that ends there are sampled
// at normalised time 1 - frameFraction, with frameFraction in [0, 1).
struct FramePlace {
    int startFrame = 0;
    int frameOffset = 0;
    double frameFraction = 0.0;
};

// startFrame = floor(start time), frameOffset = ceil(time - startFrame), frameFraction = frameOffset - (time
// - startFrame). Times are frame numbers; frames beyond the range of int are held at its ends.
FramePlace placeInFrames(double startTime, double time);
// The same for a start frame already known.
FramePlace placeInFrames(int startFrame, double time);

enum class Delivery {
    kNothing, // no vertices or no states: the solver node delivered nothing for this cloth
    kInvalid, // counts that do not fit the cloth or the values, or values that are not finite
    kValid,
};

// What a solver node's delivery of stateCount states of vertexCount vertices in `values` (12 values per
// vertex and state) amounts to for a cloth of clothVertexCount vertices.
Delivery checkDelivery(int vertexCount, int stateCount, std::span<const double> values, int clothVertexCount);

// Splits a valid delivery into its states, in order, reusing the sequence's storage.
void splitDelivery(std::span<const double> values, int stateCount, StateSequence& states);

// What decides whether an evaluation with a valid delivery keeps the stored files of its frame.
struct KeepRuleInputs {
    bool frameStored = false;
    bool partialResimulation = false;
    bool localSimulation = false;
    bool forceUpdate = false;
    bool firstEvaluation = false;
    bool reloaded = false;
};

// A stored frame is kept unless it is being resimulated, locally simulated or forced, or the geometry was
// reloaded after the first evaluation: the files found with a freshly opened scene survive its first
// evaluation, and a solver node that replays stored frames does not rewrite them.
bool keepsStoredFrame(const KeepRuleInputs& inputs);
