// weftrix: the command-line host. Given a scene file it runs the scene; without one it simulates the built-in
// sample sheet.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/SampleSheetDemo.h"
#include "app/SceneRunner.h"

namespace {

void printUsage() {
    std::printf(
        "usage: weftrix [--frames N] [--steps-per-frame N] [--resolution N] [--sphere] [--out FOLDER]\n");
}

// Reads a whole decimal number from 1 to 100000 and leaves value untouched on failure. Empty text
// fails because end stays at text, and "12x" fails because end stops at the x. A number too large
// for long is clamped by strtol and falls to the range check, which also keeps the cast to int
// exact.
bool parsePositive(const char* text, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < 1 || parsed > 100000) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (namesSceneFile(argc, argv)) {
        return runSceneCommandLine(argc, argv);
    }
    SampleSheetOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--sphere") {
            options.drapeOverSphere = true;
            continue;
        }
        // Each flag but --sphere takes a value. For a flag at the end of the line value is null,
        // and the `valid &&` tests then skip the parsing branches and end in the last else.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool valid = value != nullptr;
        if (valid && flag == "--frames") {
            valid = parsePositive(value, options.frames);
        } else if (valid && flag == "--steps-per-frame") {
            valid = parsePositive(value, options.stepsPerFrame);
        } else if (valid && flag == "--resolution") {
            valid = parsePositive(value, options.resolution) && options.resolution >= 2;
        } else if (valid && flag == "--out") {
            options.outputFolder = value;
        } else {
            valid = false;
        }
        if (!valid) {
            printUsage();
            return 2;
        }
        // Steps over the value just used, so that it isn't read as a flag.
        ++i;
    }
    return runSampleSheet(options);
}
