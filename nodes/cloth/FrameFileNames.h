#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The per-frame state file of a frame: the base name, a point and the frame with at least four digits,
// zero-padded ("B.0007", "B.12345", "B.-005").
std::string frameFileName(std::string_view baseName, int frame);

// The per-frame file name of startFrame + frameOffset, or nothing when that frame lies outside int.
std::optional<std::string> frameFileName(std::string_view baseName, int startFrame, std::int64_t frameOffset);

// The suffix scales of the two writers of sub-frame files: the cloth names sub-frame x by
// floor(1000 x + 0.5), the bake command by floor(100 x + 0.5).
inline constexpr int kClothSuffixScale = 1000;
inline constexpr int kBakeSuffixScale = 100;

// One sub-frame between two frames: its fraction of the interval and the suffix its file name takes after
// the earlier frame's name and a point.
struct Subframe {
    double fraction;
    std::string suffix;
};

// The sub-frames 1 .. samplesPerFrame - 1 of one interval in time order, each fraction reached by adding
// 1 / samplesPerFrame once per sub-frame, as the writers step through the interval. Empty for one sample or
// fewer. Nothing when two sub-frames would share a name, so that no file is written over by a later sample
// and no set of files is read with a gap.
std::optional<std::vector<Subframe>> subframeSchedule(int samplesPerFrame, int suffixScale);
