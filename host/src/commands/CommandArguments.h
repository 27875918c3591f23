#pragma once

#include <maya/MArgList.h>

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wfhost {

// A flag a host command accepts: its short and long spelling and whether a value follows it.
struct FlagSpec {
    const char* shortName;
    const char* longName;
    bool takesValue = false;
};

// What a host command accepts: its flags, the flags it needs, how many positional arguments, and the
// usage shown when they do not fit. With `stopAtPositional` every argument after the first positional one
// is positional too, so that values such as "-1" or a quoted "-x" after a plug name stay values.
struct CommandSyntax {
    const char* name;
    std::vector<FlagSpec> flags;
    unsigned leastPositional = 0;
    unsigned mostPositional = std::numeric_limits<unsigned>::max();
    const char* usage = "";
    std::vector<const char*> requiredFlags = {};
    bool stopAtPositional = false;
};

// A command's arguments split into flags (by short name, with the index of the value that follows, if any)
// and positional arguments.
class CommandArguments {
public:
    // Nothing when the arguments do not fit the syntax, which is shown as an error naming the command.
    static std::optional<CommandArguments> parse(const CommandSyntax& syntax, const MArgList& args);

    bool has(const char* shortName) const { return flags_.count(shortName) != 0; }
    // The value after a flag as text; empty when the flag is absent.
    std::string text(const char* shortName) const;
    // The index of the value after a flag.
    unsigned valueIndex(const char* shortName) const { return flags_.at(shortName); }
    const std::vector<unsigned>& positional() const { return positional_; }
    std::string positionalText(unsigned position) const {
        return args_->asString(positional_[position]).str();
    }

private:
    const MArgList* args_ = nullptr;
    std::map<std::string, unsigned> flags_;
    std::vector<unsigned> positional_;
};

// Shows a command's error and gives the failure that goes with it.
MStatus commandError(const std::string& text);

} // namespace wfhost
