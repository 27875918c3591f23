// The single-file bake: the positions of every baked frame, one after another, in one file.
#include "nodes/cloth/BakeRuns.h"

#include "nodes/cloth/PluginFiles.h"

#include <maya/MComputation.h>

#include <cstdint>
#include <span>
#include <vector>

std::optional<MString> bakeSingleFile(const BakeOptions& options, const BakeSampler& sampler) {
    std::error_code error;
    std::optional<StagedFile> file = StagedFile::create(options.fileName.asChar(), error);
    if (!file) {
        return MString(kBakeFileOpenError);
    }
    MComputation computation;
    computation.beginComputation(false, true, true);
    std::vector<double> positions;
    std::optional<std::size_t> valuesPerFrame;
    // 64 bits, so that a last frame near the top of int ends the loop instead of overflowing it.
    for (std::int64_t frame = options.firstFrame; frame <= options.lastFrame; frame += options.step) {
        sampler.sample(static_cast<double>(frame), positions);
        if (valuesPerFrame.value_or(positions.size()) != positions.size()) {
            return vertexCountChangedError(static_cast<double>(frame));
        }
        valuesPerFrame = positions.size();
        if (file->append(std::as_bytes(std::span(positions)))) {
            return MString(kBakeFileWriteError);
        }
        if (computation.isInterruptRequested()) {
            break;
        }
    }
    if (file->commit()) {
        return MString(kBakeFileWriteError);
    }
    return std::nullopt;
}
