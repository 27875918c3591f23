// Reading and checking the bake command's flags.
#include "nodes/cloth/BakeOptions.h"

#include <array>

namespace {

// Decides whether a flag consumes the next argument and which member pointer of its BakeFlag row
// is used.
enum class ValueKind { kNone, kText, kNumber };

// Each row sets exactly the one member pointer that its kind calls for: text for kText, number for
// kNumber, toggle for kNone. The parser follows that pointer without a null check, so a row whose
// kind and pointer disagree would break it.
struct BakeFlag {
    const char* flag;
    ValueKind kind;
    // What follows the flag in the error when its value is missing.
    const char* missingValue;
    MString BakeOptions::*text = nullptr;
    int BakeOptions::*number = nullptr;
    bool BakeOptions::*toggle = nullptr;
};

const std::array<BakeFlag, 8> kFlags{{
    {"-n", ValueKind::kText, ": must specify a node name", &BakeOptions::node},
    {"-s", ValueKind::kNumber, ": must specify start frame", nullptr, &BakeOptions::firstFrame},
    {"-e", ValueKind::kNumber, ": must specify end frame", nullptr, &BakeOptions::lastFrame},
    {"-b", ValueKind::kNumber, ": must specify by-frame", nullptr, &BakeOptions::step},
    {"-sf", ValueKind::kNumber, ": must specify sub frames", nullptr, &BakeOptions::samplesPerFrame},
    {"-f", ValueKind::kText, ": must specify filename", &BakeOptions::fileName},
    {"-w", ValueKind::kNone, "", nullptr, nullptr, &BakeOptions::worldSpace},
    {"-p", ValueKind::kNone, "", nullptr, nullptr, &BakeOptions::perFrame},
}};

// Matches the whole argument exactly. The result points into the constant table, so it stays
// valid.
const BakeFlag* findFlag(const MString& argument) {
    for (const BakeFlag& flag : kFlags) {
        if (argument == flag.flag) {
            return &flag;
        }
    }
    return nullptr;
}

} // namespace

// With "-s 5 -w", index 0 matches -s, the index moves to 1 to read 5 into firstFrame, and the loop
// then goes on to -w at index 2.
std::optional<MString> parseBakeOptions(const MArgList& arguments, BakeOptions& options) {
    const unsigned count = arguments.length();
    for (unsigned i = 0; i < count; ++i) {
        MStatus status;
        const MString argument = arguments.asString(i, &status);
        const BakeFlag* flag = status ? findFlag(argument) : nullptr;
        if (flag == nullptr) {
            continue;
        }
        if (flag->kind == ValueKind::kNone) {
            options.*(flag->toggle) = true;
            continue;
        }
        if (i + 1 == count) {
            return MString(flag->flag) + flag->missingValue;
        }
        // The value is consumed whatever it looks like: "-n -w" names the node "-w" and leaves
        // worldSpace off.
        ++i;
        if (flag->kind == ValueKind::kText) {
            arguments.get(i, options.*(flag->text));
        } else {
            arguments.get(i, options.*(flag->number));
        }
    }
    return std::nullopt;
}

std::optional<MString> checkBakeOptions(const BakeOptions& options) {
    if (options.node.length() == 0) {
        return MString("specify a node");
    }
    if (options.fileName.length() == 0) {
        return MString("specify a file name");
    }
    // This comes before the range checks, so 200 samples without -p report this message and not
    // the upper limit. A count of 0 or less passes here and is caught next.
    if (options.samplesPerFrame > 1 && !(options.perFrame && options.step == 1)) {
        return MString("sub-frame is supported for per-frame output(-p) with by-frame set to 1 (-b 1)");
    }
    if (options.samplesPerFrame < 1) {
        return MString("sub-frame must be greater or equal to 1");
    }
    if (options.samplesPerFrame > kMaxBakeSamplesPerFrame) {
        return MString("sub-frame must be less than or equal to 100");
    }
    // The bakes advance their frame loops by this step, so 0 would keep them on one frame forever.
    if (options.step < 1) {
        return MString("by-frame must be greater or equal to 1");
    }
    return std::nullopt;
}
