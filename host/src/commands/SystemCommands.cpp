#include "commands/CommandArguments.h"
#include "commands/HostCommands.h"
#include "commands/NameLookup.h"

#include "HostState.h"

#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>

namespace wfhost {

namespace {

// The user's own temporary folder, "<temp>/weftrix-<uid>/" (made on first use, private to the user), so
// that files named from it cannot meet another user's.
std::optional<std::string> userTemporaryFolder(std::string& error) {
    std::error_code code;
    const auto base = std::filesystem::temp_directory_path(code);
    if (code) {
        error = code.message();
        return std::nullopt;
    }
    const auto folder = base / ("weftrix-" + std::to_string(::getuid()));
    ::mkdir(folder.c_str(), 0700);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
        error = folder.string() + " is not a folder of this user";
        return std::nullopt;
    }
    return folder.string() + "/";
}

} // namespace

// internalVar -utd: the user's temporary folder, ending in "/".
MStatus internalVarCommand(const MArgList& args, CommandResult& result) {
    static const CommandSyntax syntax{"internalVar", {{"utd", "userTmpDir"}}, 0, 0, "Give -utd.", {"utd"}};
    if (!CommandArguments::parse(syntax, args)) {
        return MS::kFailure;
    }
    std::string error;
    const auto folder = userTemporaryFolder(error);
    if (!folder) {
        return commandError("internalVar: " + error);
    }
    result = CommandResult::ofText(*folder);
    return MS::kSuccess;
}

// getFileList -fs PATTERN: the names (without folder) of the entries of the pattern's folder that match its
// last part ("*" and "?" wildcards), in ascending order; none when the folder does not exist.
MStatus getFileListCommand(const MArgList& args, CommandResult& result) {
    static const CommandSyntax syntax{
        "getFileList", {{"fs", "filespec", true}}, 0, 0, "Give -fs and a pattern.", {"fs"}};
    const auto parsed = CommandArguments::parse(syntax, args);
    if (!parsed) {
        return MS::kFailure;
    }
    const std::filesystem::path pattern(parsed->text("fs"));
    const std::filesystem::path folder = pattern.has_parent_path() ? pattern.parent_path() : ".";
    const std::string namePattern = pattern.filename().string();
    std::vector<std::string> names;
    std::error_code code;
    for (std::filesystem::directory_iterator entry(folder, code), end; !code && entry != end;
         entry.increment(code)) {
        const std::string name = entry->path().filename().string();
        if (::fnmatch(namePattern.c_str(), name.c_str(), FNM_PERIOD) == 0) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    result = CommandResult::ofTexts(CommandResult::Kind::StringArray, std::move(names));
    return MS::kSuccess;
}

// listHistory [-f 1] [-bf] NODE: the node, then the nodes its connections lead to, nearest first
// (breadth first): downstream with -f 1, upstream otherwise.
MStatus listHistoryCommand(const MArgList& args, CommandResult& result) {
    static const CommandSyntax syntax{
        "listHistory", {{"f", "future", true}, {"bf", "breadthFirst"}}, 1, 1, "Give one node."};
    const auto parsed = CommandArguments::parse(syntax, args);
    if (!parsed) {
        return MS::kFailure;
    }
    MStatus status;
    const bool future = parsed->has("f") && args.asBool(parsed->valueIndex("f"), &status);
    if (!status) {
        return commandError("listHistory: -f takes a boolean.");
    }
    Node* start = findNodeOrReport("listHistory", parsed->positionalText(0));
    if (start == nullptr) {
        return MS::kFailure;
    }
    std::vector<std::string> names;
    std::set<const Node*> seen{start};
    std::deque<const Node*> queue{start};
    while (!queue.empty()) {
        const Node* node = queue.front();
        queue.pop_front();
        names.push_back(node->name());
        for (const auto& connection : future ? node->outgoing : node->incoming) {
            const Node* next = future ? connection->destination : connection->source;
            if (seen.insert(next).second) {
                queue.push_back(next);
            }
        }
    }
    result = CommandResult::ofTexts(CommandResult::Kind::StringArray, std::move(names));
    return MS::kSuccess;
}

} // namespace wfhost
