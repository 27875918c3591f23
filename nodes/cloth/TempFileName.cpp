// Fresh base names in the user's temporary folder for cloths whose cache the user did not name.
#include "nodes/cloth/TempFileName.h"

#include "nodes/cloth/FrameFileNames.h"

#include <maya/MGlobal.h>

#include <filesystem>
#include <random>

namespace {

// Draws random names until one is free and gives up with file_exists after this many draws.
// makeTempFileName only asks Maya for the folder and leaves the drawing to drawTempFileName.
constexpr int kDraws = 64;

bool nameTaken(const std::string& name) {
    std::error_code error;
    // symlink_status does not follow links, so a link that leads nowhere still counts as a taken
    // name.
    return std::filesystem::exists(std::filesystem::symlink_status(name, error));
}

} // namespace

TempFileName drawTempFileName(std::string_view folder, std::string_view suffix,
                              std::optional<int> startFrame) {
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
        return {{}, std::make_error_code(std::errc::no_such_file_or_directory)};
    }
    std::random_device device;
    std::uniform_int_distribution<unsigned long long> number;
    for (int draw = 0; draw < kDraws; ++draw) {
        // The parts are joined without a separator, so the folder has to end in one: "/a/" with
        // the number 42 gives "/a/tmp42" before the suffix.
        std::string name(folder);
        name.append("tmp").append(std::to_string(number(device))).append(suffix);
        if (!nameTaken(name) && !(startFrame && nameTaken(frameFileName(name, *startFrame)))) {
            return {name, {}};
        }
    }
    return {{}, std::make_error_code(std::errc::file_exists)};
}

TempFileName makeTempFileName(std::string_view suffix, std::optional<int> startFrame) {
    MString folder;
    if (!MGlobal::executeCommand("internalVar -utd", folder, false, false)) {
        return {{}, std::make_error_code(std::errc::no_such_file_or_directory)};
    }
    return drawTempFileName(folder.str(), suffix, startFrame);
}
