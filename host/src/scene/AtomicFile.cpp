/*
 * Replaces a file by way of a temporary one beside it. The text is written, given its mode and
 * synced before the rename, so a crash cannot put a half-written file under the target's name.
 */
#include "scene/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace wfhost {

namespace {

bool writeAll(int descriptor, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        // A write may take only part: after 4 of 10 bytes, the next starts at offset 4. EINTR just
        // retries.
        const ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
        if (count < 0 && errno != EINTR) {
            return false;
        }
        written += count > 0 ? static_cast<std::size_t>(count) : 0;
    }
    return true;
}

// The mode a new file gets: the old file's, or what the process's umask allows.
mode_t modeFor(const std::filesystem::path& target) {
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        return existing.st_mode & 07777;
    }
    // The umask can only be read by setting it. A mask of 022 gives mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool writeFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    // Fills in the XXXXXX in place, so `temporary` now holds the real name.
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    const bool written =
        writeAll(descriptor, text) && ::fchmod(descriptor, modeFor(target)) == 0 && ::fsync(descriptor) == 0;
    // Saved because close may change errno.
    const int writeError = errno;
    if (::close(descriptor) != 0 || !written) {
        error = std::strerror(written ? errno : writeError);
        ::unlink(temporary.c_str());
        return false;
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, target, renameError);
    if (renameError) {
        error = renameError.message();
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace wfhost
