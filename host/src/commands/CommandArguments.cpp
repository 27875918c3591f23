/*
 * Sorts a command's arguments into flags and positional ones in a single pass, then checks the
 * counts and required flags against the syntax. Indices into the argument list are stored instead
 * of texts, so a command can later read a value in its own type.
 */
#include "commands/CommandArguments.h"

#include <maya/MGlobal.h>

#include <algorithm>
#include <cctype>

namespace wfhost {

namespace {

// A letter must follow the dash, so "-1", "-.5" and a lone "-" count as values.
bool looksLikeFlag(const std::string& text) {
    return text.size() > 1 && text[0] == '-' && std::isalpha(static_cast<unsigned char>(text[1]));
}

const FlagSpec* findFlag(const CommandSyntax& syntax, const std::string& word) {
    const auto found = std::find_if(syntax.flags.begin(), syntax.flags.end(), [&](const FlagSpec& flag) {
        return word.compare(1, std::string::npos, flag.shortName) == 0 ||
               word.compare(1, std::string::npos, flag.longName) == 0;
    });
    return found != syntax.flags.end() ? &*found : nullptr;
}

} // namespace

std::optional<CommandArguments> CommandArguments::parse(const CommandSyntax& syntax, const MArgList& args) {
    const std::string command = syntax.name;
    CommandArguments parsed;
    // Only the address is kept, so the argument list must outlive the parsed result.
    parsed.args_ = &args;
    const unsigned count = args.length();
    for (unsigned i = 0; i < count; ++i) {
        MStatus status;
        const std::string word = args.asString(i, &status).str();
        if (!status || !looksLikeFlag(word) || (syntax.stopAtPositional && !parsed.positional_.empty())) {
            parsed.positional_.push_back(i);
            continue;
        }
        const FlagSpec* flag = findFlag(syntax, word);
        if (flag == nullptr) {
            commandError(command + ": Invalid flag '" + word + "'.");
            return std::nullopt;
        }
        if (flag->takesValue && i + 1 >= count) {
            commandError(command + ": Flag '" + word + "' must be passed a value.");
            return std::nullopt;
        }
        // Storing ++i also steps over the value, so even one that looks like a flag is not parsed
        // as such. For "-ln foo -at double node" this gives ln 1, at 3 and positional index 4. A
        // repeated flag keeps its last index.
        parsed.flags_[flag->shortName] = flag->takesValue ? ++i : i;
    }
    const auto given = parsed.positional_.size();
    const bool flagsGiven = std::all_of(syntax.requiredFlags.begin(), syntax.requiredFlags.end(),
                                        [&](const char* flag) { return parsed.has(flag); });
    if (given < syntax.leastPositional || given > syntax.mostPositional || !flagsGiven) {
        commandError(command + ": " + syntax.usage);
        return std::nullopt;
    }
    return parsed;
}

// For a flag that takes no value the stored index is its own, so this returns the flag word
// itself.
std::string CommandArguments::text(const char* shortName) const {
    const auto found = flags_.find(shortName);
    return found == flags_.end() ? std::string() : args_->asString(found->second).str();
}

MStatus commandError(const std::string& text) {
    MGlobal::displayError(MString(text));
    return MS::kFailure;
}

} // namespace wfhost
