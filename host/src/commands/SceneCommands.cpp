#include "commands/CommandArguments.h"
#include "commands/HostCommands.h"

#include <maya/MAnimControl.h>
#include <maya/MFileIO.h>

#include <wfhost/HostControl.h>

#include "scene/UnitNames.h"

namespace wfhost {

namespace {

constexpr const char* kFileUsage = "Give one of -new, -o FILE, -rn FILE and -s.";

MStatus loadNamedPlugin(const char* command, const std::string& name) {
    std::string error;
    return loadPlugin(name, error) ? MStatus(MS::kSuccess)
                                   : commandError(std::string(command) + ": " + error);
}

} // namespace

// file -new | -o FILE | -rn FILE | -s, with -f accepted: the host keeps no record of unsaved changes, so
// nothing is refused for them. The result of -o, -rn and -s is the scene file's name.
MStatus fileCommand(const MArgList& args, CommandResult& result) {
    static const CommandSyntax syntax{
        "file",
        {{"new", "newFile"}, {"o", "open"}, {"rn", "rename", true}, {"s", "save"}, {"f", "force"}},
        0,
        1,
        kFileUsage};
    const auto parsed = CommandArguments::parse(syntax, args);
    if (!parsed) {
        return MS::kFailure;
    }
    const int actions = parsed->has("new") + parsed->has("o") + parsed->has("rn") + parsed->has("s");
    if (actions != 1 || parsed->positional().size() != (parsed->has("o") ? 1u : 0u)) {
        return commandError(std::string("file: ") + kFileUsage);
    }
    MStatus status;
    if (parsed->has("new")) {
        return MFileIO::newFile();
    }
    if (parsed->has("o")) {
        status = MFileIO::open(MString(parsed->positionalText(0)));
    } else if (parsed->has("rn")) {
        status = MFileIO::setCurrentFile(MString(parsed->text("rn")));
    } else {
        status = MFileIO::save();
    }
    if (status) {
        result = CommandResult::ofText(MFileIO::currentFile().str());
    }
    return status;
}

// currentTime FRAME sets the current time in the UI unit; currentTime -q gives it.
MStatus currentTimeCommand(const MArgList& args, CommandResult& result) {
    static const CommandSyntax syntax{"currentTime", {{"q", "query"}}, 0, 1, "Give a time, or -q."};
    const auto parsed = CommandArguments::parse(syntax, args);
    if (!parsed) {
        return MS::kFailure;
    }
    if (parsed->positional().size() != (parsed->has("q") ? 0u : 1u)) {
        return commandError("currentTime: Give a time, or -q.");
    }
    if (!parsed->has("q")) {
        MStatus status;
        const double value = args.asDouble(parsed->positional()[0], &status);
        if (!status) {
            return commandError("currentTime: '" + parsed->positionalText(0) + "' is not a time.");
        }
        MAnimControl::setCurrentTime(MTime(value, MTime::uiUnit()));
    }
    result = CommandResult::ofNumbers(CommandResult::Kind::Double,
                                      {MAnimControl::currentTime().as(MTime::uiUnit())});
    return MS::kSuccess;
}

// currentUnit [-l LINEAR] [-a ANGLE] [-t TIME]: the UI units in which scripts and scene files give values.
MStatus currentUnitCommand(const MArgList& args, CommandResult&) {
    static const CommandSyntax syntax{"currentUnit",
                                      {{"l", "linear", true}, {"a", "angle", true}, {"t", "time", true}},
                                      0,
                                      0,
                                      "Give units with -l, -a and -t."};
    const auto parsed = CommandArguments::parse(syntax, args);
    if (!parsed) {
        return MS::kFailure;
    }
    const auto linear = parsed->has("l") ? distanceUnitNamed(parsed->text("l")) : MDistance::uiUnit();
    const auto angle = parsed->has("a") ? angleUnitNamed(parsed->text("a")) : MAngle::uiUnit();
    const auto time = parsed->has("t") ? timeUnitNamed(parsed->text("t")) : MTime::uiUnit();
    if (!linear || !angle || !time) {
        const std::string name =
            !linear ? parsed->text("l") : (!angle ? parsed->text("a") : parsed->text("t"));
        return commandError("currentUnit: Unknown unit '" + name + "'.");
    }
    MDistance::setUIUnit(*linear);
    MAngle::setUIUnit(*angle);
    MTime::setUIUnit(*time);
    return MS::kSuccess;
}

// loadPlugin NAME_OR_PATH...: by path, or by name on the plug-in search path.
MStatus loadPluginCommand(const MArgList& args, CommandResult&) {
    static const CommandSyntax syntax{"loadPlugin", {}, 1, ~0u, "Give a plug-in."};
    const auto parsed = CommandArguments::parse(syntax, args);
    if (!parsed) {
        return MS::kFailure;
    }
    for (unsigned i = 0; i < parsed->positional().size(); ++i) {
        const MStatus status = loadNamedPlugin("loadPlugin", parsed->positionalText(i));
        if (!status) {
            return status;
        }
    }
    return MS::kSuccess;
}

// requires NAME [VERSION]: a scene file's note that it needs a plug-in, which is loaded by name.
MStatus requiresCommand(const MArgList& args, CommandResult&) {
    static const CommandSyntax syntax{"requires", {}, 1, 2, "Give a plug-in and its version."};
    const auto parsed = CommandArguments::parse(syntax, args);
    return parsed ? loadNamedPlugin("requires", parsed->positionalText(0)) : MStatus(MS::kFailure);
}

} // namespace wfhost
