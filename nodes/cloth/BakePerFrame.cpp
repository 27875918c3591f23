// The per-frame bake: one state file per sample, positions with backward-difference velocities.
#include "nodes/cloth/BakeRuns.h"

#include "nodes/cloth/BakeVelocities.h"
#include "nodes/cloth/FrameFileNames.h"
#include "nodes/cloth/PluginFiles.h"

#include <maya/MComputation.h>
#include <maya/MTime.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

// Positions of the last four samples, newest first, and the seconds between them.
class SampleHistory {
public:
    // The first sample fills every place, so that its velocities are zero; each later one pushes the oldest
    // out.
    void push(const std::vector<double>& positions, double gapSeconds) {
        if (empty_) {
            positions_.fill(positions);
            gaps_.fill(gapSeconds);
            empty_ = false;
            return;
        }
        std::rotate(positions_.rbegin(), positions_.rbegin() + 1, positions_.rend());
        positions_[0] = positions;
        gaps_ = {gapSeconds, gaps_[0], gaps_[1]};
    }

    // The state vector of the newest sample. The estimate always applies: every sample holds the same count
    // of points and the samples' times only grow, so each gap lies above zero.
    void state(std::vector<double>& values) const {
        const std::size_t block = positions_[0].size();
        values.resize(4 * block);
        const std::span<double> all(values);
        bakeVelocities(static_cast<int>(block / 3), gaps_,
                       {positions_[0], positions_[1], positions_[2], positions_[3]},
                       {all.first(block), all.subspan(block, block), all.subspan(2 * block, block),
                        all.subspan(3 * block, block)});
    }

private:
    bool empty_ = true;
    std::array<std::vector<double>, 4> positions_;
    BakeGaps gaps_{};
};

// One per-frame bake: the samples in time order, each written to its own state file as soon as it is taken.
class PerFrameBake {
public:
    PerFrameBake(const BakeOptions& options, const BakeSampler& sampler)
        : options_(options), sampler_(sampler),
          frameSeconds_(MTime(1.0, MTime::uiUnit()).as(MTime::kSeconds)),
          subframes_(
              subframeSchedule(options.samplesPerFrame, kBakeSuffixScale).value_or(std::vector<Subframe>{})) {
        computation_.beginComputation(false, true, true);
    }

    std::optional<MString> run() {
        const std::string base = options_.fileName.asChar();
        for (std::int64_t frame = options_.firstFrame; frame < options_.lastFrame; frame += options_.step) {
            const std::string frameFile = frameFileName(base, static_cast<int>(frame));
            const double time = static_cast<double>(frame);
            if (!writeSample(time, frameFile)) {
                return error_;
            }
            for (const Subframe& subframe : subframes_) {
                if (!writeSample(time + subframe.fraction, frameFile + "." + subframe.suffix)) {
                    return error_;
                }
            }
        }
        writeSample(options_.lastFrame, frameFileName(base, options_.lastFrame));
        return error_;
    }

private:
    // Samples the mesh, writes the sample's state file and polls the interruption; false when the bake
    // ends here, with error_ set when it failed.
    bool writeSample(double frame, const std::string& fileName) {
        sampler_.sample(frame, positions_);
        if (lastFrame_ && positions_.size() != valuesPerBlock_) {
            error_ = vertexCountChangedError(frame);
            return false;
        }
        const double nominalGap = frameSeconds_ * options_.step / options_.samplesPerFrame;
        history_.push(positions_, lastFrame_ ? (frame - *lastFrame_) * frameSeconds_ : nominalGap);
        valuesPerBlock_ = positions_.size();
        lastFrame_ = frame;
        history_.state(state_);
        if ((error_ = writeState(fileName))) {
            return false;
        }
        return !computation_.isInterruptRequested();
    }

    std::optional<MString> writeState(const std::string& fileName) const {
        std::error_code error;
        std::optional<StagedFile> file = StagedFile::create(fileName, error);
        if (!file) {
            return MString(kBakeFileOpenError);
        }
        if (file->append(std::as_bytes(std::span(state_))) || file->commit()) {
            return MString(kBakeFileWriteError);
        }
        return std::nullopt;
    }

    const BakeOptions& options_;
    const BakeSampler& sampler_;
    const double frameSeconds_;
    const std::vector<Subframe> subframes_;
    MComputation computation_;
    SampleHistory history_;
    std::vector<double> positions_;
    std::vector<double> state_;
    std::size_t valuesPerBlock_ = 0;
    std::optional<double> lastFrame_;
    std::optional<MString> error_;
};

} // namespace

std::optional<MString> bakePerFrame(const BakeOptions& options, const BakeSampler& sampler) {
    return PerFrameBake(options, sampler).run();
}
