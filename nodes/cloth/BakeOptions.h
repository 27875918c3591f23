#pragma once

#include <maya/MArgList.h>
#include <maya/MString.h>

#include <optional>

// What one bake was asked to do, read from the command's arguments.
struct BakeOptions {
    MString node;            // "-n": a mesh shape or a transform above one
    int firstFrame = 0;      // "-s"
    int lastFrame = 0;       // "-e"
    int step = 1;            // "-b": frames between baked frames
    int samplesPerFrame = 1; // "-sf": samples per frame of a per-frame bake
    MString fileName;        // "-f": the bake file, or the base name of the per-frame files
    bool worldSpace = false; // "-w"
    bool perFrame = false;   // "-p": per-frame state files instead of one bake file
};

// The most samples one frame takes: the bake names them by hundredths of the frame, so more would share
// names.
inline constexpr int kMaxBakeSamplesPerFrame = 100;

// Reads the flags in order; a flag that takes a value takes the next argument, a value that is not an int
// leaves the option as it was, anything unknown is passed over and a repeated flag overrides. The error
// text when a flag that takes a value is the last argument.
std::optional<MString> parseBakeOptions(const MArgList& arguments, BakeOptions& options);

// The error text of the first option that cannot be baked, checked in a fixed order; nothing when the
// options can be baked as far as they go without the scene.
std::optional<MString> checkBakeOptions(const BakeOptions& options);
