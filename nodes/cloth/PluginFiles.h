#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

// Every file the plug-in reads or writes goes through here. Its files are raw little-endian doubles with no
// header, so a file's size is its only check: readers take a file only at the size they expect, and writers
// never leave a file that is part old, part new or cut short.

// A file written piece by piece under a temporary name created exclusively in the target's folder, which
// replaces the target only when committed: flushed to the disk and renamed over it. Until then, and after
// any failure, the target stays as it was; a staged file that goes uncommitted is removed.
class StagedFile {
public:
    // Nothing, with the reason in `error`, when no temporary file can be created beside the target.
    static std::optional<StagedFile> create(const std::filesystem::path& target, std::error_code& error);

    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    // Appends every byte; after a failure the file takes nothing more and cannot be committed.
    std::error_code append(std::span<const std::byte> bytes);
    // Renames the written file over the target; on failure the target stays and the staged file goes.
    std::error_code commit();

private:
    StagedFile(int descriptor, std::filesystem::path temporary, std::filesystem::path target)
        : descriptor_(descriptor), temporary_(std::move(temporary)), target_(std::move(target)) {}
    void discard();

    int descriptor_;
    std::error_code error_;
    std::filesystem::path temporary_;
    std::filesystem::path target_;
};

// Writes the pieces one after another through a staged file and commits it. On any failure the target
// stays as it was, and the error says why.
std::error_code writeFileAtomically(const std::filesystem::path& target,
                                    std::initializer_list<std::span<const std::byte>> pieces);

// A regular file open for reading; closed when it goes.
class ReadOnlyFile {
public:
    // Nothing when the file does not open for reading or is not a regular file.
    static std::optional<ReadOnlyFile> open(const std::filesystem::path& file);

    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile();

    // The size when the file was opened.
    std::uintmax_t size() const { return size_; }
    // Fills `into` from the offset; false unless the whole range lies within the file and every byte
    // arrives.
    bool readAt(std::uintmax_t offset, std::span<std::byte> into) const;
    // Whether the name still leads to this very file (same device and inode) and the file still has the
    // size it had when opened: false once the file was replaced by a rename, removed or rewritten.
    bool isStillAt(const std::filesystem::path& file) const;

private:
    ReadOnlyFile(int descriptor, std::uintmax_t size) : descriptor_(descriptor), size_(size) {}

    int descriptor_;
    std::uintmax_t size_;
};

// The size of a regular file that opens for reading, or nothing.
std::optional<std::uintmax_t> readableFileSize(const std::filesystem::path& file);

// Reads a file of exactly `count` doubles into `values`, sized to the count only once the file's size has
// been checked, so that no file makes the reader allocate. False when the file does not open, has another
// size or does not read whole; the contents of `values` are then unspecified.
bool readDoublesExactly(const std::filesystem::path& file, std::uint64_t count, std::vector<double>& values);
