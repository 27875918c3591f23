// Names of the per-frame and sub-frame state files.
#include "nodes/cloth/FrameFileNames.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

// Builds the names of state files for whole frames and for the samples between them. The overload
// with an offset checks the range and then uses this one, so both spell a frame alike. The buffer
// holds the longest int, eleven characters with its sign, and the terminator.
std::string frameFileName(std::string_view baseName, int frame) {
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%04d", frame);
    std::string name;
    name.reserve(baseName.size() + 1 + static_cast<std::size_t>(length));
    name.append(baseName).append(1, '.').append(digits, static_cast<std::size_t>(length));
    return name;
}

std::optional<std::string> frameFileName(std::string_view baseName, int startFrame,
                                         std::int64_t frameOffset) {
    // Added in 64 bits, so 2147483647 + 1 is found out of range instead of wrapping.
    const std::int64_t frame = startFrame + frameOffset;
    if (frame < std::numeric_limits<int>::min() || frame > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return frameFileName(baseName, static_cast<int>(frame));
}

std::optional<std::vector<Subframe>> subframeSchedule(int samplesPerFrame, int suffixScale) {
    std::vector<Subframe> schedule;
    if (samplesPerFrame <= 1) {
        return schedule;
    }
    const double step = 1.0 / samplesPerFrame;
    double fraction = step;
    // No suffix is negative, so the first sample cannot count as a repeat.
    long long previousSuffix = -1;
    for (int sample = 1; sample < samplesPerFrame; ++sample) {
        // At scale 1000, four samples give 250, 500 and 750. At scale 100, 300 samples give 0, 1
        // and 1 again, which ends the schedule with nothing.
        const auto suffix = static_cast<long long>(std::floor(suffixScale * fraction + 0.5));
        // The suffixes never fall, so a repeat shows at once and the list stops long before a huge count
        // could exhaust memory.
        if (suffix == previousSuffix) {
            return std::nullopt;
        }
        schedule.push_back({fraction, std::to_string(suffix)});
        previousSuffix = suffix;
        fraction += step;
    }
    return schedule;
}
