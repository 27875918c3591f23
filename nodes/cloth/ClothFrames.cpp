// Frame numbers of an evaluated time, the check of a delivery of states, and the keep rule of stored frames.
#include "nodes/cloth/ClothFrames.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr std::uint64_t kValuesPerVertex = 12;

int heldToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, lowest, highest));
}

} // namespace

FramePlace placeInFrames(double startTime, double time) {
    return placeInFrames(heldToInt(std::floor(startTime)), time);
}

FramePlace placeInFrames(int startFrame, double time) {
    const double sinceStart = time - startFrame;
    const int frameOffset = heldToInt(std::ceil(sinceStart));
    return {startFrame, frameOffset, frameOffset - sinceStart};
}

Delivery checkDelivery(int vertexCount, int stateCount, std::span<const double> values,
                       int clothVertexCount) {
    if (vertexCount == 0 || stateCount == 0) {
        return Delivery::kNothing;
    }
    // A count other than the cloth's would write a state file of another size over the frame's good one.
    if (vertexCount < 0 || stateCount < 0 || vertexCount != clothVertexCount) {
        return Delivery::kInvalid;
    }
    // 12 nv ns can exceed 64 bits, so the length is divided instead.
    const std::uint64_t stateLength = kValuesPerVertex * static_cast<std::uint64_t>(vertexCount);
    if (values.size() % stateLength != 0 ||
        values.size() / stateLength != static_cast<std::uint64_t>(stateCount)) {
        return Delivery::kInvalid;
    }
    const bool finite = std::all_of(values.begin(), values.end(), [](double x) { return std::isfinite(x); });
    return finite ? Delivery::kValid : Delivery::kInvalid;
}

void splitDelivery(std::span<const double> values, int stateCount, StateSequence& states) {
    const std::size_t stateLength = values.size() / static_cast<std::size_t>(stateCount);
    states.resize(static_cast<std::size_t>(stateCount));
    for (std::size_t k = 0; k < states.size(); ++k) {
        const std::span<const double> state = values.subspan(k * stateLength, stateLength);
        states[k].assign(state.begin(), state.end());
    }
}

bool keepsStoredFrame(const KeepRuleInputs& inputs) {
    return inputs.frameStored && !inputs.partialResimulation && !inputs.localSimulation &&
           !inputs.forceUpdate && (inputs.firstEvaluation || !inputs.reloaded);
}
