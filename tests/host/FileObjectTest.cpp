/*
 * Checks how MFileObject splits, joins and resolves file names, first as text and then against the
 * real file system. Every test sets the raw parts of an object of its own and reads back raw or
 * resolved ones, so no state passes from test to test.
 */
#include <maya/MFileObject.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(FileObjectTest, ANameSetAfterAFullNameIsTakenInsideItsFolder) {
    MFileObject file;
    file.setRawFullName("/tmp/cache/base");
    EXPECT_EQ(file.rawPath(), "/tmp/cache/");
    file.setRawName("base.0001.wfc");
    EXPECT_EQ(file.resolvedFullName(), "/tmp/cache/base.0001.wfc");
    EXPECT_EQ(file.resolvedPath(), "/tmp/cache/");
    EXPECT_EQ(file.resolvedName(), "base.0001.wfc");
    // The folder is given without a trailing slash and still joins with a name set later, as
    // /tmp/other/state.
    file.setRawPath("/tmp/other");
    file.setName("state");
    EXPECT_EQ(file.rawFullName(), "/tmp/other/state");
}

TEST(FileObjectTest, ResolvedNamesAreAbsoluteAndNormalised) {
    // A relative name resolves against the working directory, so its expected values are built
    // from it at run time.
    const std::filesystem::path working = std::filesystem::current_path();
    // Repeated slashes collapse and a trailing one is dropped, so //a//b/ is b inside /a/. An
    // empty name stays empty and does not become the working directory.
    const struct {
        const char* raw;
        std::string full;
        std::string path;
        std::string name;
    } cases[] = {
        {"/a/./b/../c.txt", "/a/c.txt", "/a/", "c.txt"},
        {"//a//b/", "/a/b", "/a/", "b"},
        {"rel/x", (working / "rel/x").string(), (working / "rel/").string(), "x"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        MFileObject file;
        file.setRawFullName(c.raw);
        EXPECT_EQ(file.resolvedFullName().str(), c.full) << c.raw;
        EXPECT_EQ(file.resolvedPath().str(), c.path) << c.raw;
        EXPECT_EQ(file.resolvedName().str(), c.name) << c.raw;
    }
}

TEST(FileObjectTest, ExistsAsksTheFileSystem) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "weftrix-file-object-test";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "present") << "x";
    MFileObject file;
    file.setRawPath(folder.string().c_str());
    EXPECT_TRUE(file.exists()) << "a folder alone";
    file.setRawName("present");
    EXPECT_TRUE(file.exists());
    file.setRawName("absent");
    EXPECT_FALSE(file.exists());
    EXPECT_FALSE(MFileObject().exists());
    std::filesystem::remove_all(folder);
}

} // namespace
