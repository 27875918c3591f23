#pragma once

#include "nodes/cloth/BakeOptions.h"
#include "nodes/cloth/BakeSampler.h"

#include <maya/MString.h>

#include <optional>

// The two kinds of bake, run once the options and the mesh are checked. Each steps the scene's time over
// the frames, never leaves a file that is part old, part new or cut short, and returns the error text of a
// bake that failed; an interrupted bake keeps what it wrote and succeeds.

// One bake file of the positions of frames first, first + step, ... up to last, 24n bytes a frame, written
// under a temporary name and renamed over the file when the bake ends; after a failure the old file stays.
std::optional<MString> bakeSingleFile(const BakeOptions& options, const BakeSampler& sampler);

// A state file of 96n bytes per sample: frames first, first + step, ... below last with their sub-frame
// samples, then last. An interruption ends the bake after the file in hand.
std::optional<MString> bakePerFrame(const BakeOptions& options, const BakeSampler& sampler);

// The errors the two share.
inline const char* const kBakeFileOpenError = "File open error.";
inline const char* const kBakeFileWriteError = "File write error.";
inline MString vertexCountChangedError(double frame) {
    return MString("vertex count changed at frame ") + frame;
}
