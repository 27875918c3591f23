/*
 * Checks the file helpers on real files in a temporary folder. Writing is expected to be all or
 * nothing: a target keeps its old bytes until the complete new file takes its place, and a failure
 * leaves no extra file. Functions that return an error code are checked with EXPECT_FALSE for
 * success, since a set code converts to true. Reading is expected to refuse sizes and ranges that
 * do not fit the file.
 */
#include "nodes/cloth/PluginFiles.h"

#include "FileSizeLimit.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// The span only views the text. Passing a temporary string works because it lives until the end of
// the full expression, so the span must not be kept longer than the call.
std::span<const std::byte> bytesOf(const std::string& text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

TEST(PluginFilesTest, WritesThePiecesInOrderOverAnOldFileAndLeavesNothingElse) {
    TempFolder folder;
    const std::string target = folder / "map";
    // The old text has 28 bytes and the new one 12, so writing in place without truncating would
    // leave a visible tail.
    writeBytes(target, "old contents that are longer");
    const std::string first = "first;", second = "second";
    EXPECT_FALSE(writeFileAtomically(target, {bytesOf(first), bytesOf(second)}));
    EXPECT_EQ(readBytes(target), "first;second");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"map"});
}

TEST(PluginFilesTest, ASymbolicLinkIsReplacedNotFollowed) {
    TempFolder folder;
    writeBytes(folder / "elsewhere", "keep me");
    std::filesystem::create_symlink(folder / "elsewhere", folder / "link");
    // The new file takes the place of the link itself, so the file the link pointed to keeps its
    // contents.
    EXPECT_FALSE(writeFileAtomically(folder / "link", {bytesOf(std::string("new"))}));
    EXPECT_EQ(readBytes(folder / "elsewhere"), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "link"));
    EXPECT_EQ(readBytes(folder / "link"), "new");
}

TEST(PluginFilesTest, AFailedWriteKeepsTheOldFileByteForByteAndSaysWhy) {
    TempFolder folder;
    const std::string target = folder / "state";
    const std::string old = "the user's cache";
    writeBytes(target, old);
    std::filesystem::create_directory(folder / "busy");
    writeBytes(folder / "busy/inside", "x");
    // At 4096 bytes, a limit of 100 lets the write begin and then fail, and a limit of 0 stops it
    // at the first byte.
    const std::string big(4096, 'n');
    struct Case {
        const char* what;
        std::string target;
        rlim_t sizeLimit;
    };
    const Case cases[] = {
        {"missing folder", folder / "missing/state", RLIM_INFINITY},
        {"name longer than the system allows", folder / std::string(300, 'a'), RLIM_INFINITY},
        {"disk full part way", target, 100},
        {"disk full at once", target, 0},
        {"rename over a folder that holds files", folder / "busy", RLIM_INFINITY},
    };
    for (const Case& c : cases) {
        std::error_code error;
        {
            // The limit has its own scope so that it covers the write alone and not the checks
            // after it.
            FileSizeLimit limit(c.sizeLimit);
            error = writeFileAtomically(c.target, {bytesOf(big)});
        }
        EXPECT_TRUE(error) << c.what;
        EXPECT_EQ(readBytes(target), old) << c.what;
        // Only the top level is listed, so a leftover temporary file beside the target would show
        // up here.
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"busy", "state"})) << c.what;
    }
}

TEST(PluginFilesTest, AStagedFileReplacesItsTargetOnlyWhenCommitted) {
    TempFolder folder;
    const std::string target = folder / "bake";
    writeBytes(target, "old");
    std::error_code error;
    {
        // Going out of scope without a commit must discard the staged file, which the listing
        // after the block checks.
        std::optional<StagedFile> dropped = StagedFile::create(target, error);
        ASSERT_TRUE(dropped) << error.message();
        EXPECT_FALSE(dropped->append(bytesOf("never shown")));
        EXPECT_EQ(readBytes(target), "old");
    }
    EXPECT_EQ(folder.names(), std::vector<std::string>{"bake"})
        << "an uncommitted file leaves nothing behind";
    EXPECT_EQ(readBytes(target), "old");

    std::optional<StagedFile> staged = StagedFile::create(target, error);
    ASSERT_TRUE(staged);
    for (const char* piece : {"one,", "two,", "three"}) {
        EXPECT_FALSE(staged->append(bytesOf(piece)));
    }
    EXPECT_FALSE(staged->commit());
    EXPECT_EQ(readBytes(target), "one,two,three");
    // The second commit reports an error and must leave the committed file as it was.
    EXPECT_TRUE(staged->commit()) << "a staged file commits once";
    EXPECT_EQ(folder.names(), std::vector<std::string>{"bake"});

    EXPECT_FALSE(StagedFile::create(folder / "missing/bake", error));
    EXPECT_TRUE(error);
}

TEST(PluginFilesTest, AReplacedOrRewrittenFileIsNoLongerTheOneHeld) {
    TempFolder folder;
    const std::string name = folder / "bake";
    writeBytes(name, "first bake");
    const std::optional<ReadOnlyFile> held = ReadOnlyFile::open(name);
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->isStillAt(name));
    EXPECT_FALSE(held->isStillAt(folder / "elsewhere"));
    // The contents and the size are the same as before, so only the file's identity can tell the
    // two apart.
    EXPECT_FALSE(writeFileAtomically(name, {bytesOf("first bake")}));
    EXPECT_FALSE(held->isStillAt(name)) << "renamed over: another file of the same size";

    const std::optional<ReadOnlyFile> reopened = ReadOnlyFile::open(name);
    ASSERT_TRUE(reopened);
    // Here the same file is written again, and the size tells: 10 bytes before, 20 after.
    writeBytes(name, "a longer second bake");
    EXPECT_FALSE(reopened->isStillAt(name)) << "rewritten in place with another size";
}

TEST(PluginFilesTest, ReadsOnlyAFileOfExactlyTheExpectedSize) {
    TempFolder folder;
    const std::vector<double> values{1.5, -2.25, 1e300};
    writeBytes(folder / "three", std::string(reinterpret_cast<const char*>(values.data()), 24));
    writeBytes(folder / "empty", "");
    std::filesystem::create_directory(folder / "folder");
    struct Case {
        const char* what;
        std::string file;
        std::uint64_t count;
        bool read;
    };
    // The wrapping count is 2^61. Times 8 bytes that is 2^64, which becomes 0 in 64 bits, so the
    // count has to be checked before it is multiplied.
    const Case cases[] = {
        {"exact", folder / "three", 3, true},
        {"one double short", folder / "three", 4, false},
        {"one double long", folder / "three", 2, false},
        {"count whose byte size wraps", folder / "three", std::numeric_limits<std::uint64_t>::max() / 8 + 1,
         false},
        {"missing", folder / "nothing", 3, false},
        {"a folder", folder / "folder", 0, false},
        {"empty file, no doubles", folder / "empty", 0, true},
    };
    for (const Case& c : cases) {
        // The old entry shows that a successful read replaces the contents; the empty file must
        // leave an empty vector.
        std::vector<double> read{7};
        EXPECT_EQ(readDoublesExactly(c.file, c.count, read), c.read) << c.what;
        if (c.read) {
            EXPECT_EQ(read, std::vector<double>(values.begin(), values.begin() + c.count)) << c.what;
        }
    }
}

TEST(PluginFilesTest, AnOpenFileReadsOnlyRangesWithinIt) {
    TempFolder folder;
    writeBytes(folder / "ten", "0123456789");
    const std::optional<ReadOnlyFile> file = ReadOnlyFile::open(folder / "ten");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 10u);
    std::string into(4, '.');
    const auto span = std::as_writable_bytes(std::span(into.data(), into.size()));
    // Four bytes from 6 end exactly at the size of 10, while four from 7 would need 11.
    EXPECT_TRUE(file->readAt(6, span));
    EXPECT_EQ(into, "6789");
    EXPECT_FALSE(file->readAt(7, span));
    // Adding 4 to the largest offset wraps to 3, which would pass a plain check of offset plus
    // length against 10.
    EXPECT_FALSE(file->readAt(std::numeric_limits<std::uintmax_t>::max(), span));
    EXPECT_EQ(readableFileSize(folder / "ten"), 10u);
    EXPECT_FALSE(readableFileSize(folder / "none"));
    EXPECT_FALSE(readableFileSize(folder.path()));
}

} // namespace
