#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// A copy of a plug-in module in a folder of its own with a script beside it, and a script of the same name
// in the working folder, which the test works in until it ends: for tests of where scripts are found.
class ScriptFolders {
public:
    ScriptFolders(const std::filesystem::path& module, const std::string& scriptName,
                  const std::string& besideModule, const std::string& inWorkingFolder)
        : root_(std::filesystem::temp_directory_path() /
                ("weftrix-script-folders-" + std::to_string(getpid()))),
          previous_(std::filesystem::current_path()) {
        std::filesystem::create_directories(root_ / "module");
        std::filesystem::create_directories(root_ / "work");
        module_ = root_ / "module" / module.filename();
        std::filesystem::copy_file(module, module_, std::filesystem::copy_options::overwrite_existing);
        std::ofstream(root_ / "module" / scriptName) << besideModule;
        std::ofstream(root_ / "work" / scriptName) << inWorkingFolder;
        std::filesystem::current_path(root_ / "work");
    }
    ~ScriptFolders() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
    }
    ScriptFolders(const ScriptFolders&) = delete;
    ScriptFolders& operator=(const ScriptFolders&) = delete;

    // The copy of the module.
    const std::filesystem::path& module() const { return module_; }
    std::filesystem::path workingFolder() const { return root_ / "work"; }

private:
    std::filesystem::path root_;
    std::filesystem::path previous_;
    std::filesystem::path module_;
};
