// Writing, checking and reading the per-frame and sub-frame state files of a cloth.
#include "nodes/cloth/StateFiles.h"

#include "nodes/cloth/FrameFileNames.h"
#include "nodes/cloth/PluginFiles.h"
#include "nodes/cloth/StateFileListing.h"
#include "nodes/cloth/StateSampling.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>

// Stores cloth states as raw memory, which is why the byte order is asserted here, and loads them
// back by exact size. writeStateFiles names the files, samples the sub-frames from the sequence
// and passes each state to writeFileAtomically, gathering failures as it goes. readStateFiles asks
// listIntervalFiles which earlier files belong to the interval and loads them in front of the
// frame's own state. Both sides depend on frameFileName for the same names.
static_assert(std::endian::native == std::endian::little, "state files hold little-endian doubles");

namespace {

constexpr std::uint64_t kDoublesPerVertex = 12;

// 12 doubles of 8 bytes make 96 bytes a vertex, so 10 vertices need 960. A negative count is
// refused before the cast, which would turn it into a huge unsigned number.
std::optional<std::uint64_t> stateFileBytes(int vertexCount) {
    if (vertexCount < 0) {
        return std::nullopt;
    }
    return kDoublesPerVertex * sizeof(double) * static_cast<std::uint64_t>(vertexCount);
}

// Sampling refuses neighbouring states of different lengths and leaves its output as it was, which
// would put the previous sub-frame's state into the next file. Checking all lengths before any
// file is written prevents that.
bool uniformLengths(const StateSequence& sequence) {
    return std::all_of(sequence.begin(), sequence.end(),
                       [&](const StateVector& state) { return state.size() == sequence.front().size(); });
}

void writeState(const StateVector& state, const std::string& fileName,
                std::vector<StateFileFailure>& failures) {
    // A failure is recorded and not returned, so one file that cannot be written does not stop the
    // others.
    if (const std::error_code error = writeFileAtomically(fileName, {std::as_bytes(std::span(state))})) {
        failures.push_back({fileName, error});
    }
}

void writeSubframes(const StateSequence& sequence, const std::string& previousFrameFile, int subframes,
                    std::vector<StateFileFailure>& failures) {
    const std::optional<std::vector<Subframe>> schedule = subframeSchedule(subframes, kClothSuffixScale);
    if (!schedule) {
        // Without a schedule there are no suffixes to name, so one entry with a pattern stands for
        // all the sub-frame files.
        failures.push_back({previousFrameFile + ".*", std::make_error_code(std::errc::invalid_argument)});
        return;
    }
    StateVector sample;
    for (const Subframe& subframe : *schedule) {
        sampleStateSequence(sequence, sample, subframe.fraction);
        writeState(sample, previousFrameFile + "." + subframe.suffix, failures);
    }
}

bool readState(const std::string& fileName, std::uint64_t bytes, StateVector& state) {
    return readDoublesExactly(fileName, bytes / sizeof(double), state);
}

} // namespace

bool stateFileExists(int vertexCount, std::string_view baseName, int startFrame, int frameOffset) {
    const std::optional<std::uint64_t> bytes = stateFileBytes(vertexCount);
    const std::optional<std::string> fileName = frameFileName(baseName, startFrame, frameOffset);
    if (!bytes || !fileName) {
        return false;
    }
    const std::optional<std::uintmax_t> size = readableFileSize(*fileName);
    return size && *size == *bytes;
}

std::vector<StateFileFailure> writeStateFiles(const StateSequence& sequence, std::string_view baseName,
                                              int startFrame, int frameOffset, int subframes) {
    std::vector<StateFileFailure> failures;
    if (sequence.empty()) {
        return failures;
    }
    const std::optional<std::string> frameFile = frameFileName(baseName, startFrame, frameOffset);
    if (!frameFile || !uniformLengths(sequence)) {
        failures.push_back(
            {frameFile.value_or(std::string(baseName)), std::make_error_code(std::errc::invalid_argument)});
        return failures;
    }
    if (frameOffset > 0 && subframes > 1) {
        // The offset is positive here, so the previous frame lies between startFrame and the frame
        // already named above, and its name can be taken without a test.
        writeSubframes(sequence, *frameFileName(baseName, startFrame, std::int64_t{frameOffset} - 1),
                       subframes, failures);
    }
    writeState(sequence.back(), *frameFile, failures);
    return failures;
}

bool readStateFiles(int vertexCount, StateSequence& sequence, std::string_view baseName, int startFrame,
                    int frameOffset) {
    const std::optional<std::uint64_t> bytes = stateFileBytes(vertexCount);
    const std::optional<std::string> frameFile = frameFileName(baseName, startFrame, frameOffset);
    // The offset is widened before the subtraction, since the smallest int minus 1 does not fit an
    // int.
    const std::optional<std::string> previousFile =
        frameFileName(baseName, startFrame, std::int64_t{frameOffset} - 1);
    if (!bytes || !frameFile) {
        sequence.clear();
        return false;
    }
    const std::vector<std::string> earlier =
        previousFile ? listIntervalFiles(*previousFile) : std::vector<std::string>{};
    // The states already in the sequence keep their storage, so that replaying frame after frame reads into
    // memory that is already there.
    sequence.resize(earlier.size() + 1);
    // The frame's own file is read first, into the last slot, because it alone decides between
    // success and failure.
    if (!readState(*frameFile, *bytes, sequence.back())) {
        sequence.clear();
        return false;
    }
    std::size_t kept = 0;
    while (kept < earlier.size() && readState(earlier[kept], *bytes, sequence[kept])) {
        ++kept;
    }
    // A sub-frame file that does not read whole leaves the interval to the two frame files.
    if (kept < earlier.size()) {
        // With 10 earlier files of which 4 read whole, `kept` drops to 1: the previous frame stays
        // in slot 0, the frame's own state is swapped into slot 1 and the sequence shrinks to 2.
        // If even the first file fails, the frame's state moves to slot 0 and stands alone.
        kept = std::min<std::size_t>(kept, 1);
        std::swap(sequence[kept], sequence.back());
        sequence.resize(kept + 1);
    }
    return true;
}
