// Frame choice, size checks, reads and blends of the cache node's files.
#include "nodes/cloth/CacheFrames.h"

#include <cmath>

namespace {

// Three doubles are 24 bytes per vertex; a whole state has four such blocks, 96 bytes.
constexpr std::uint64_t kPositionBytesPerVertex = 3 * sizeof(double);
constexpr std::uint64_t kStateBytesPerVertex = 12 * sizeof(double);
// ".0012": a point and four digits after the base name.
constexpr unsigned kFrameSuffixLength = 5;
constexpr unsigned kShortestPickedFrameFile = 7;

} // namespace

// With firstFrame 10 and five frames, time 12.25 shows frame 13: index 3, with weight 0.75 for
// index 2. An index above zero ensures that an earlier frame exists to blend with.
CacheFrameChoice chooseBakeFrame(double time, int firstFrame, std::uint64_t frameCount) {
    const double shown = std::ceil(time);
    const double index = shown - firstFrame;
    // Written so that a time that is not a number shows the first frame.
    if (!(index > 0.0) || frameCount == 0) {
        return {0, 0.0};
    }
    // Compared as doubles before the cast below, so a huge time cannot overflow the integer.
    if (index >= static_cast<double>(frameCount)) {
        return {frameCount - 1, 0.0};
    }
    return {static_cast<std::uint64_t>(index), shown - time};
}

bool perFrameFileFits(std::uintmax_t size, std::uint64_t vertexCount) {
    return size == kPositionBytesPerVertex * vertexCount || size == kStateBytesPerVertex * vertexCount;
}

// For "cloth.0012" the suffix starts at 5, ".0012" reads as a number and "cloth" remains. The
// point is not required: "shot12345" becomes "shot".
MString perFrameCacheBase(const MString& cacheName) {
    const unsigned length = cacheName.length();
    // Also keeps the unsigned subtraction below from wrapping around on short names.
    if (length < kShortestPickedFrameFile) {
        return cacheName;
    }
    const int suffixStart = static_cast<int>(length - kFrameSuffixLength);
    if (!cacheName.substring(suffixStart, static_cast<int>(length) - 1).isFloat()) {
        return cacheName;
    }
    return cacheName.substring(0, suffixStart - 1);
}

// The buffer is resized before the read, so its size says nothing about success; only the result
// does.
bool readPositions(const ReadOnlyFile& file, std::uint64_t offset, std::uint64_t vertexCount,
                   std::vector<double>& buffer) {
    buffer.resize(3 * vertexCount);
    return file.readAt(offset, std::as_writable_bytes(std::span(buffer)));
}

// Fills the points already there and does not resize, so the caller sizes `points` first and
// supplies three values for each.
void setPoints(MPointArray& points, std::span<const double> positions) {
    for (unsigned i = 0; i < points.length(); ++i) {
        points[i] = MPoint(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]);
    }
}

// On entry `points` holds the later frame, which is overwritten in place. A later x of 4 and an
// earlier x of 2 with weight 0.25 give 4 * 0.75 + 2 * 0.25 = 3.5.
void blendPoints(MPointArray& points, std::span<const double> earlier, double earlierWeight) {
    const double laterWeight = 1.0 - earlierWeight;
    for (unsigned i = 0; i < points.length(); ++i) {
        MPoint& point = points[i];
        point.x = point.x * laterWeight + earlier[3 * i] * earlierWeight;
        point.y = point.y * laterWeight + earlier[3 * i + 1] * earlierWeight;
        point.z = point.z * laterWeight + earlier[3 * i + 2] * earlierWeight;
    }
}
