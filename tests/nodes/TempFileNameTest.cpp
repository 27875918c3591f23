/*
 * Checks the drawing of names for temporary files: a folder prefix, "tmp", a decimal number and an
 * optional ending. makeTempFileName takes the folder from the host, while drawTempFileName is
 * given one, along with an optional start frame whose file must not exist yet. A folder that
 * cannot be used is reported through the error member.
 */
#include "nodes/cloth/TempFileName.h"

#include "TempFolder.h"

#include "nodes/cloth/FrameFileNames.h"

#include <maya/MGlobal.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(TempFileNameTest, NamesLieInTheHostsTemporaryFolder) {
    MString folder;
    ASSERT_TRUE(MGlobal::executeCommand("internalVar -utd", folder));
    const TempFileName drawn = makeTempFileName(".cache");
    ASSERT_FALSE(drawn.error);
    ASSERT_TRUE(drawn.name.starts_with(folder.str() + "tmp"));
    ASSERT_TRUE(drawn.name.ends_with(".cache"));
    // Cuts out the number by position: 3 characters for "tmp" in front, and 9 in total with the 6
    // of ".cache". The ASSERTs above ensure that both parts are there.
    const std::string number =
        drawn.name.substr(folder.length() + 3, drawn.name.size() - folder.length() - 9);
    EXPECT_FALSE(number.empty());
    EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos);
}

TEST(TempFileNameTest, NamesDoNotFollowTheSeedOfRand) {
    TempFolder folder;
    std::srand(7);
    const TempFileName first = drawTempFileName(folder.path().string() + "/", "", std::nullopt);
    // The same seed makes rand repeat its values, so a name built from rand would come out equal.
    // Nothing is created between the draws, so the first name is not avoided for being taken.
    std::srand(7);
    const TempFileName second = drawTempFileName(folder.path().string() + "/", "", std::nullopt);
    EXPECT_NE(first.name, second.name);
}

TEST(TempFileNameTest, FailsWithoutAFolder) {
    TempFolder folder;
    writeBytes(folder / "plain", "x");
    EXPECT_EQ(drawTempFileName(folder / "missing/", "", std::nullopt).error,
              std::errc::no_such_file_or_directory);
    // A plain file in place of a folder gives the same error as a missing one, and so does an
    // empty prefix.
    EXPECT_EQ(drawTempFileName(folder / "plain", "", std::nullopt).error,
              std::errc::no_such_file_or_directory);
    EXPECT_EQ(drawTempFileName("", "", std::nullopt).error, std::errc::no_such_file_or_directory);
}

TEST(TempFileNameTest, AvoidsNamesWhoseStartFrameFileExists) {
    TempFolder folder;
    const std::string prefix = folder.path().string() + "/";
    for (int i = 0; i < 20; ++i) {
        const TempFileName drawn = drawTempFileName(prefix, "", 3);
        ASSERT_FALSE(drawn.error);
        EXPECT_FALSE(std::filesystem::exists(drawn.name));
        EXPECT_FALSE(std::filesystem::exists(frameFileName(drawn.name, 3)));
        // Takes the name just drawn for frame 3, so each later round has one more name to avoid.
        writeBytes(frameFileName(drawn.name, 3), "taken");
    }
}

TEST(TempFileNameTest, AMissingTemporaryFolderIsReported) {
    const char* saved = std::getenv("TMPDIR");
    // The value is copied because setenv may invalidate the string that getenv returned.
    const std::string savedValue = saved != nullptr ? saved : "";
    setenv("TMPDIR", "/nonexistent/weftrix", 1);
    const TempFileName drawn = makeTempFileName("");
    // The environment is put back before the checks, and a variable that was unset is removed
    // again rather than left empty.
    saved != nullptr ? setenv("TMPDIR", savedValue.c_str(), 1) : unsetenv("TMPDIR");
    EXPECT_TRUE(drawn.error);
    EXPECT_TRUE(drawn.name.empty());
}

} // namespace
