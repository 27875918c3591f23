// Atomic writes and exact-size reads of the plug-in's files.
#include "nodes/cloth/PluginFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <utility>

namespace {

// Stages new contents in a temporary file beside the target and renames it into place, and reads
// existing files through an open descriptor at given offsets. writeFileAtomically drives the write
// path: create, one append per piece, then commit. readableFileSize and readDoublesExactly go
// through ReadOnlyFile, whose size is taken once at opening and bounds the later reads. In both
// classes a descriptor of -1 marks an object that owns nothing, which is what moves and commit
// leave behind.
constexpr int kTemporaryNameTries = 16;

// Reads errno, so it must be called straight after the failing call, before another call can
// overwrite the value.
std::error_code lastError() {
    return {errno, std::generic_category()};
}

// A short hidden name, so that it fits wherever the target's name fits and no reader that lists the folder
// for state files takes it for one.
std::filesystem::path temporarySibling(const std::filesystem::path& target, std::mt19937_64& random) {
    // rename cannot cross file systems, so the name is built in the target's own folder. It takes
    // at most 27 characters: 7 of prefix and up to 20 digits.
    return target.parent_path() / (".wftmp-" + std::to_string(random()));
}

int createTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
    std::mt19937_64 random(std::random_device{}());
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        temporary = temporarySibling(target, random);
        // O_EXCL together with O_CREAT fails with EEXIST when the name exists, even as a symbolic
        // link, so a file that is already there is never opened or cut short.
        const int descriptor =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a taken name is worth another draw. Other errors, such as a missing folder, return
        // at once with errno intact for create to read.
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int descriptor, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        // write may take fewer bytes than it was given: 100 taken out of 250 leaves the last 150
        // for the next pass.
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            // An interrupted call that returns -1 wrote nothing, so the same span is sent again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

std::optional<StagedFile> StagedFile::create(const std::filesystem::path& target, std::error_code& error) {
    std::filesystem::path temporary;
    const int descriptor = createTemporary(target, temporary);
    if (descriptor < 0) {
        error = lastError();
        return std::nullopt;
    }
    error.clear();
    return StagedFile(descriptor, std::move(temporary), target);
}

// The source is left with -1, so its destructor neither closes nor removes the file that now
// belongs to this object.
StagedFile::StagedFile(StagedFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), error_(other.error_),
      temporary_(std::move(other.temporary_)), target_(std::move(other.target_)) {}

// The staged file held here before passes to `other` and is discarded when that object is
// destroyed, not at the assignment.
StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    std::swap(error_, other.error_);
    std::swap(temporary_, other.temporary_);
    std::swap(target_, other.target_);
    return *this;
}

StagedFile::~StagedFile() {
    discard();
}

void StagedFile::discard() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        ::unlink(temporary_.c_str());
        descriptor_ = -1;
    }
}

std::error_code StagedFile::append(std::span<const std::byte> bytes) {
    if (descriptor_ < 0) {
        return std::make_error_code(std::errc::bad_file_descriptor);
    }
    // The first error sticks: a failed write may have left part of a piece in the file, so later
    // appends write nothing and return that same error.
    if (!error_ && !writeAll(descriptor_, bytes)) {
        error_ = lastError();
    }
    return error_;
}

std::error_code StagedFile::commit() {
    if (descriptor_ < 0) {
        return std::make_error_code(std::errc::bad_file_descriptor);
    }
    std::error_code error = error_;
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on a file whose contents were never stored.
    if (!error && ::fsync(descriptor_) != 0) {
        error = lastError();
    }
    // Ownership ends here, so the destructor will not touch the temporary name any more; from this
    // point a failure is cleaned up by the unlink below.
    const int descriptor = std::exchange(descriptor_, -1);
    // close can report a delayed write error, so it counts as a failure too, but an earlier error
    // is kept in preference.
    if (::close(descriptor) != 0 && !error) {
        error = lastError();
    }
    if (!error && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = lastError();
    }
    if (error) {
        ::unlink(temporary_.c_str());
    }
    // The folder is not synced: after a crash the rename may be undone, which leaves the old whole file.
    return error;
}

std::error_code writeFileAtomically(const std::filesystem::path& target,
                                    std::initializer_list<std::span<const std::byte>> pieces) {
    std::error_code error;
    std::optional<StagedFile> staged = StagedFile::create(target, error);
    if (!staged) {
        return error;
    }
    for (const std::span<const std::byte> piece : pieces) {
        // Leaving early destroys `staged`, whose destructor closes and removes the temporary file.
        if ((error = staged->append(piece))) {
            return error;
        }
    }
    return staged->commit();
}

std::optional<ReadOnlyFile> ReadOnlyFile::open(const std::filesystem::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    struct stat status {};
    // Type and size are asked of the descriptor, not of the path, so they belong to the file
    // actually opened. A folder can be opened read-only, and is turned away here.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return std::nullopt;
    }
    return ReadOnlyFile(descriptor, static_cast<std::uintmax_t>(status.st_size));
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), size_(other.size_) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    std::swap(size_, other.size_);
    return *this;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

bool ReadOnlyFile::readAt(std::uintmax_t offset, std::span<std::byte> into) const {
    // Subtracting avoids the wrap that offset + length could suffer. With a size of 96 and an
    // offset of 90, a request for 10 bytes exceeds the remaining 6 and is refused.
    if (offset > size_ || into.size() > size_ - offset) {
        return false;
    }
    while (!into.empty()) {
        // pread takes its own offset and leaves the descriptor's position alone, so reads do not
        // depend on their order.
        const ssize_t count = ::pread(descriptor_, into.data(), into.size(), static_cast<off_t>(offset));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the end of the file came early: it has shrunk since its size was taken.
        if (count <= 0) {
            return false;
        }
        into = into.subspan(static_cast<std::size_t>(count));
        offset += static_cast<std::uintmax_t>(count);
    }
    return true;
}

bool ReadOnlyFile::isStillAt(const std::filesystem::path& file) const {
    struct stat held {};
    struct stat named {};
    // The open descriptor keeps its inode from being reused, so an equal device and inode mean the
    // same file and not a newer one with a recycled number.
    return ::fstat(descriptor_, &held) == 0 && ::stat(file.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino &&
           static_cast<std::uintmax_t>(named.st_size) == size_;
}

std::optional<std::uintmax_t> readableFileSize(const std::filesystem::path& file) {
    const std::optional<ReadOnlyFile> opened = ReadOnlyFile::open(file);
    return opened ? std::optional(opened->size()) : std::nullopt;
}

bool readDoublesExactly(const std::filesystem::path& file, std::uint64_t count, std::vector<double>& values) {
    const std::optional<ReadOnlyFile> opened = ReadOnlyFile::open(file);
    // The division comes first because count * 8 could wrap; once count is at most size / 8 the
    // product fits. A file of 100 bytes passes the division for a count of 12 but fails the
    // comparison with 96.
    if (!opened || count > opened->size() / sizeof(double) || opened->size() != count * sizeof(double)) {
        return false;
    }
    values.resize(count);
    return opened->readAt(0, std::as_writable_bytes(std::span(values)));
}
