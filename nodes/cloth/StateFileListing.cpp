// Finds the previous frame's state file and its sub-frame files by listing their folder.
#include "nodes/cloth/StateFileListing.h"

#include "nodes/cloth/FolderListing.h"
#include "nodes/cloth/FrameFileNames.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>

namespace {

// Sorts the names in one folder into the frame's own file and the digit suffixes that follow it,
// then tests whether those suffixes form a complete set. matchFolder gathers both into this
// struct, and writtenSchedule rebuilds the schedule for that many suffixes at each of two scales
// and accepts an exact match. listIntervalFiles turns the accepted schedule back into file names.
struct FolderMatches {
    bool framePresent = false;
    std::vector<std::string> suffixes;
};

// all_of is true for an empty range, so the explicit test is what rejects a name that ends in the
// point.
bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

FolderMatches matchFolder(const std::filesystem::path& folder, std::string_view frameName) {
    FolderMatches matches;
    for (const std::string& name : listFolder(folder, frameName)) {
        // This cut relies on listFolder giving only names that begin with `frameName`.
        const std::string_view rest = std::string_view(name).substr(frameName.size());
        if (rest.empty()) {
            matches.framePresent = true;
        } else if (rest.front() == '.' && allDigits(rest.substr(1))) {
            matches.suffixes.emplace_back(rest.substr(1));
        }
    }
    return matches;
}

// The writer's sub-frames whose suffixes are exactly the found ones, in time order.
std::optional<std::vector<Subframe>> writtenSchedule(std::vector<std::string> found) {
    std::sort(found.begin(), found.end());
    // A schedule is asked for with one sample more than it has files: 9 suffixes ask for 10
    // samples. The bound below is tested before the count is narrowed to int.
    const auto samples = static_cast<long long>(found.size()) + 1;
    if (samples > kClothSuffixScale + 1) {
        return std::nullopt;
    }
    for (const int scale : {kClothSuffixScale, kBakeSuffixScale}) {
        std::optional<std::vector<Subframe>> schedule = subframeSchedule(static_cast<int>(samples), scale);
        if (!schedule) {
            continue;
        }
        std::vector<std::string> expected;
        for (const Subframe& subframe : *schedule) {
            expected.push_back(subframe.suffix);
        }
        // Both lists are sorted as text only to compare them; the schedule itself keeps its order
        // and is what gets returned.
        std::sort(expected.begin(), expected.end());
        if (expected == found) {
            return schedule;
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> listIntervalFiles(const std::string& previousFrameFile) {
    const std::filesystem::path frameFile(previousFrameFile);
    // A bare file name has no parent path, so the current folder is listed.
    const std::filesystem::path folder = frameFile.has_parent_path() ? frameFile.parent_path() : ".";
    const FolderMatches matches = matchFolder(folder, frameFile.filename().native());
    if (!matches.framePresent) {
        return {};
    }
    std::vector<std::string> files{previousFrameFile};
    if (const std::optional<std::vector<Subframe>> schedule = writtenSchedule(matches.suffixes)) {
        for (const Subframe& subframe : *schedule) {
            files.push_back(previousFrameFile + "." + subframe.suffix);
        }
    }
    return files;
}
