// Sorted listings of folders, kept while the folder is unchanged.
#include "nodes/cloth/FolderListing.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>

namespace {

// Far beyond the tick of any file system clock, so that a kept listing started after the tick of the
// folder's last change had passed.
constexpr std::chrono::seconds kQuietBeforeListing{2};

// Answers prefix queries on folders from sorted name lists kept for the whole process under the
// folder's path. Each call takes the folder's status first and uses the kept list only if device,
// inode and modification time all agree; otherwise the folder is read again. One mutex covers the
// lookup, the reading and the update, so a slow listing holds up callers asking for other folders
// too.
struct KeptListing {
    dev_t device;
    ino_t inode;
    timespec modified;
    std::vector<std::string> names;
};

std::chrono::system_clock::time_point timeOf(const timespec& time) {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec)));
}

// Device and inode catch another folder moved to the same path, which can carry the same
// modification time.
bool sameFolder(const KeptListing& kept, const struct stat& status) {
    return kept.device == status.st_dev && kept.inode == status.st_ino &&
           kept.modified.tv_sec == status.st_mtim.tv_sec && kept.modified.tv_nsec == status.st_mtim.tv_nsec;
}

std::vector<std::string> readFolder(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entries(folder, error), end; !error && entries != end;
         entries.increment(error)) {
        names.push_back(entries->path().filename().native());
    }
    // Directory order is unspecified, and the binary search in startingWith needs sorted names.
    std::sort(names.begin(), names.end());
    return names;
}

// Names sharing a prefix stand together once sorted, so the scan starts at the first and stops at
// the first mismatch.
std::vector<std::string> startingWith(const std::vector<std::string>& sortedNames, std::string_view prefix) {
    std::vector<std::string> matches;
    for (auto name = std::lower_bound(sortedNames.begin(), sortedNames.end(), prefix);
         name != sortedNames.end() && name->starts_with(prefix); ++name) {
        matches.push_back(*name);
    }
    return matches;
}

} // namespace

std::vector<std::string> listFolder(const std::filesystem::path& folder, std::string_view prefix) {
    static std::mutex guard;
    static std::map<std::string, KeptListing> kept;
    struct stat status {};
    // Taken before the reading, so that a change made while the folder is read leaves a newer time
    // than the one kept.
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return {};
    }
    const std::lock_guard lock(guard);
    const auto found = kept.find(folder.native());
    if (found != kept.end() && sameFolder(found->second, status)) {
        return startingWith(found->second.names, prefix);
    }
    const auto listingBegan = std::chrono::system_clock::now();
    std::vector<std::string> names = readFolder(folder);
    // Picked out before the names are moved into the map.
    std::vector<std::string> matches = startingWith(names, prefix);
    // For a folder changed at second 100, a listing begun at 101.5 is not kept and one begun at
    // 103 is.
    if (timeOf(status.st_mtim) + kQuietBeforeListing < listingBegan) {
        kept[folder.native()] = {status.st_dev, status.st_ino, status.st_mtim, std::move(names)};
    } else if (found != kept.end()) {
        kept.erase(found);
    }
    return matches;
}
