#pragma once

#include <string>
#include <vector>

// The stored files of the interval that starts at a frame whose file is `previousFrameFile`: that file
// first, then its sub-frame files in time order. Only the exact name and the name followed by a point and
// digits are considered ("B.1000" never takes "B.10000"). The sub-frame files are listed only when the
// frame's file is there and their suffixes are exactly those that one writer (the cloth or the bake
// command) makes for that many sub-frames; otherwise the list is the frame's file alone, or empty when that
// is missing. Sizes are not checked here.
std::vector<std::string> listIntervalFiles(const std::string& previousFrameFile);
