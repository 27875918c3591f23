/*
 * Gives tests a private folder and helpers to write, read and list raw files in it. The folder is
 * created by the constructor and removed by the destructor, so it must outlive the paths handed
 * out by operator/.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A fresh folder for one test, removed with everything in it when the test ends.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "weftrix-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place and so needs a writable buffer; path_ copies
        // the result before the buffer goes.
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time, possibly while the other still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

    // The names in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            found.push_back(entry.path().filename().string());
        }
        // The directory iterator gives no fixed order, and the tests compare whole lists.
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    std::filesystem::path path_;
};

inline std::string readBytes(const std::string& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& file, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes can be read back at
    // once. An existing file is replaced.
    std::ofstream(file, std::ios::binary) << bytes;
}
