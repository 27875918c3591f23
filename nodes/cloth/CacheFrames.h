#pragma once

#include "nodes/cloth/PluginFiles.h"

#include <maya/MPointArray.h>
#include <maya/MString.h>

#include <cstdint>
#include <span>

// What the cache node reads out of baked and per-frame files, apart from the node.

// The stored frame a time shows and the weight of the frame before it. A single bake file holds frameCount
// frames from firstFrame on: a time shows frame ceil(time), blended with the frame before it by
// ceil(time) - time; times before the first frame show the first, after the last the last, unblended.
struct CacheFrameChoice {
    std::uint64_t index;
    double earlierWeight;
};
CacheFrameChoice chooseBakeFrame(double time, int firstFrame, std::uint64_t frameCount);

// A per-frame file fits a mesh of n vertices when it holds exactly its positions (24n bytes) or its whole
// state (96n bytes).
bool perFrameFileFits(std::uintmax_t size, std::uint64_t vertexCount);

// The base name of a per-frame cache picked by one of its files: the name without a last five characters
// that form a number (".0012"), when the name has at least seven characters; otherwise the name itself.
MString perFrameCacheBase(const MString& cacheName);

// Reads the 3n doubles at the byte offset into `buffer` (sized to 3n). False unless all arrive.
bool readPositions(const ReadOnlyFile& file, std::uint64_t offset, std::uint64_t vertexCount,
                   std::vector<double>& buffer);

// Points from positions, and a blend of points p with positions q as p (1 - w) + q w.
void setPoints(MPointArray& points, std::span<const double> positions);
void blendPoints(MPointArray& points, std::span<const double> earlier, double earlierWeight);
