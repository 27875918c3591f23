#pragma once

#include "solver/StateSequence.h"

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// Per-frame state files: the file of frame f under base name B is frameFileName(B, f) and holds one state
// vector of the cloth's n vertices, exactly 96n bytes of doubles. The states between frame f and f + 1 go
// to sub-frame files named after frame f's file, a point and the sub-frame's suffix (FrameFileNames.h).
// These files are the user's simulation cache: a file is taken only when it is complete, and a set of
// sub-frame files only when it is exactly one that a writer makes.

// True when the file of frame startFrame + frameOffset opens for reading and is exactly 96n bytes long.
bool stateFileExists(int vertexCount, std::string_view baseName, int startFrame, int frameOffset);

// A state file that could not be written, and why.
struct StateFileFailure {
    std::string fileName;
    std::error_code error;
};

// Writes the interval that ends at frame startFrame + frameOffset: with frameOffset > 0 and subframes > 1
// first the sub-frame files of the previous frame, sampled from the sequence at their fractions, then the
// frame's own file from the last state. Each file is replaced whole or not at all. Returns the files that
// could not be written; an empty sequence writes nothing.
std::vector<StateFileFailure> writeStateFiles(const StateSequence& sequence, std::string_view baseName,
                                              int startFrame, int frameOffset, int subframes);

// Fills the sequence with the interval that ends at frame startFrame + frameOffset, in time order: the
// previous frame's file when it is complete, its sub-frame files when they are complete and form exactly
// the set one writer makes for their count, and last the frame's own file. False, with an empty sequence,
// when the frame's own file is not complete. The sequence's storage is reused.
bool readStateFiles(int vertexCount, StateSequence& sequence, std::string_view baseName, int startFrame,
                    int frameOffset);
