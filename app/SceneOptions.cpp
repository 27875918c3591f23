/*
 * Turns a command line into a SceneOptions record, or into a message saying why it does not fit.
 * Both public functions tell options from scene names with the same two helpers, so they agree on
 * which arguments are values. Parsing goes once from left to right, and the rules that involve
 * several options are checked after the loop, so their order does not matter.
 */
#include "app/SceneOptions.h"

#include <charconv>
#include <cstring>

namespace {

constexpr const char* kNoDisplay = "--no-display";
// The sample's switch, so that a sample's command line is never taken for a scene's.
constexpr const char* kSphereSample = "--sphere";

bool isOption(const char* argument) {
    return std::strncmp(argument, "--", 2) == 0;
}

// Options are assumed to take a value unless listed here, including unknown ones. A new switch
// without a value must be added, or it would swallow the argument after it.
bool takesValue(const char* option) {
    return std::strcmp(option, kNoDisplay) != 0 && std::strcmp(option, kSphereSample) != 0;
}

std::optional<double> parseFrame(const std::string& text) {
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "12.5" is accepted, but "12a" stops at the letter and
    // gives nothing.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

bool namesSceneFile(int argc, const char* const argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (!isOption(argv[i])) {
            return true;
        }
        // Skips the value so that it is not mistaken for a scene: in "--out results", "results"
        // does not count. If the option comes last, the index just passes the end.
        if (takesValue(argv[i])) {
            ++i;
        }
    }
    return false;
}

std::optional<SceneOptions> parseSceneOptions(int argc, const char* const argv[], std::string& error) {
    SceneOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (!isOption(argv[i])) {
            if (!options.scene.empty()) {
                error = "one scene at a time: " + options.scene + ", " + argument;
                return std::nullopt;
            }
            options.scene = argument;
            continue;
        }
        if (!takesValue(argv[i])) {
            options.display = false;
            continue;
        }
        if (i + 1 >= argc) {
            error = argument + " needs a value";
            return std::nullopt;
        }
        // The value is taken whatever it looks like, so "--start -5" works, and so would a value
        // that itself begins with two dashes.
        const std::string value = argv[++i];
        if (argument == "--plugin-path") {
            options.pluginFolders.push_back(value);
        } else if (argument == "--pull") {
            options.pulls.push_back(value);
        } else if (argument == "--mesh") {
            options.meshes.push_back(value);
        } else if (argument == "--out") {
            options.outputFolder = value;
        } else if (argument == "--start" || argument == "--end" || argument == "--interrupt-at") {
            const auto frame = parseFrame(value);
            if (!frame) {
                error = argument + " needs a frame number, not " + value;
                return std::nullopt;
            }
            (argument == "--start" ? options.start
             : argument == "--end" ? options.end
                                   : options.interruptAt) = *frame;
        } else {
            error = "unknown option " + argument;
            return std::nullopt;
        }
    }
    if (options.scene.empty()) {
        error = "no scene file given";
        return std::nullopt;
    }
    // An end alone is refused, as is "--start 5 --end 3"; equal frames are accepted. The frame
    // count in runScene relies on this to be at least one.
    if (options.end && (!options.start || *options.end < *options.start)) {
        error = "--end needs a --start at or before it";
        return std::nullopt;
    }
    return options;
}
