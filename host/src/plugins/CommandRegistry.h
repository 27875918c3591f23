#pragma once

#include <maya/MArgList.h>
#include <maya/MStatus.h>

#include <functional>
#include <string>
#include <vector>

class MPxCommand;

namespace wfhost {

class PluginRecord;

// The result a command leaves: nothing, or numbers or texts, one or many.
struct CommandResult {
    enum class Kind { None, Bool, Int, Double, String, IntArray, DoubleArray, StringArray };
    Kind kind = Kind::None;
    std::vector<double> numbers;
    std::vector<std::string> texts;

    static CommandResult ofNumbers(Kind kind, std::vector<double> numbers);
    static CommandResult ofTexts(Kind kind, std::vector<std::string> texts);
    static CommandResult ofText(std::string text) { return ofTexts(Kind::String, {std::move(text)}); }

    // The result as text: numbers written shortest, arrays joined with spaces.
    std::string asText() const;
};

// The commands by name: the host's own (functions) and plug-ins' (MPxCommand creators).
class CommandRegistry {
public:
    using HostCommand = std::function<MStatus(const MArgList&, CommandResult&)>;
    using Creator = void* (*)();

    MStatus addHostCommand(const std::string& name, HostCommand command);
    MStatus addPluginCommand(const std::string& name, Creator creator, const PluginRecord* plugin);
    MStatus remove(const std::string& name);
    bool contains(const std::string& name) const;
    std::vector<std::string> names() const;
    // Runs a command; an unknown name is an error with a message.
    MStatus run(const std::string& name, const MArgList& args, CommandResult& result);

    // The result that MPxCommand::setResult writes to while a plug-in command runs.
    CommandResult* current = nullptr;

private:
    struct Entry {
        std::string name;
        HostCommand host;
        Creator creator = nullptr;
        const PluginRecord* plugin = nullptr;
    };
    std::vector<Entry> entries_;
};

} // namespace wfhost
