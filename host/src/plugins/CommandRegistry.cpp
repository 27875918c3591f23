/*
 * Keeps host and plug-in commands in one list and runs them by name. A host command is a function
 * that gets the result directly, while a plug-in command is an object created for one run, which
 * reaches its result through `current`. run() sets that pointer around doIt() and puts the former
 * one back.
 */
#include "plugins/CommandRegistry.h"

#include <maya/MGlobal.h>
#include <maya/MPxCommand.h>

#include "values/NumberText.h"

#include <algorithm>
#include <memory>

namespace wfhost {

CommandResult CommandResult::ofNumbers(Kind kind, std::vector<double> numbers) {
    CommandResult result;
    result.kind = kind;
    result.numbers = std::move(numbers);
    return result;
}

CommandResult CommandResult::ofTexts(Kind kind, std::vector<std::string> texts) {
    CommandResult result;
    result.kind = kind;
    result.texts = std::move(texts);
    return result;
}

std::string CommandResult::asText() const {
    std::string text;
    // The separator goes in only once there is text before it, so {"a", "b"} gives "a b" with no
    // space at either end.
    auto add = [&](const std::string& part) {
        if (!text.empty()) {
            text += ' ';
        }
        text += part;
    };
    for (const double number : numbers) {
        add(formatNumber(number));
    }
    for (const auto& part : texts) {
        add(part);
    }
    return text;
}

MStatus CommandRegistry::addHostCommand(const std::string& name, HostCommand command) {
    // Names are unique across both kinds, so a plug-in cannot replace a host command or another
    // plug-in's.
    if (name.empty() || contains(name)) {
        return MS::kFailure;
    }
    entries_.push_back({name, std::move(command), nullptr, nullptr});
    return MS::kSuccess;
}

MStatus CommandRegistry::addPluginCommand(const std::string& name, Creator creator,
                                          const PluginRecord* plugin) {
    if (name.empty() || creator == nullptr || contains(name)) {
        return MS::kFailure;
    }
    // The empty host function is what tells run() to use the creator.
    entries_.push_back({name, nullptr, creator, plugin});
    return MS::kSuccess;
}

MStatus CommandRegistry::remove(const std::string& name) {
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.name == name; });
    if (found == entries_.end()) {
        return MS::kFailure;
    }
    entries_.erase(found);
    return MS::kSuccess;
}

std::vector<std::string> CommandRegistry::names() const {
    std::vector<std::string> names;
    for (const Entry& entry : entries_) {
        names.push_back(entry.name);
    }
    return names;
}

bool CommandRegistry::contains(const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e.name == name; });
}

MStatus CommandRegistry::run(const std::string& name, const MArgList& args, CommandResult& result) {
    // Cleared first, so that a failed lookup does not leave the caller with an earlier command's
    // result.
    result = CommandResult();
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.name == name; });
    if (found == entries_.end()) {
        MGlobal::displayError(MString("Cannot find procedure \"") + name.c_str() + "\".");
        return MS::kFailure;
    }
    if (found->host) {
        // Runs a copy, because a command that adds or removes commands changes entries_, which
        // could move or destroy the stored function in mid-call.
        const HostCommand command = found->host;
        return command(args, result);
    }
    const std::unique_ptr<MPxCommand> command(static_cast<MPxCommand*>(found->creator()));
    if (!command) {
        return MS::kFailure;
    }
    // A plug-in command may run another one through this registry. Keeping the outer pointer lets
    // the inner command write to its own result and the outer one go on with its own afterwards.
    CommandResult* outer = current;
    current = &result;
    const MStatus status = command->doIt(args);
    current = outer;
    return status;
}

} // namespace wfhost
