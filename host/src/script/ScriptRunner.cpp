/*
 * Parses the whole script before running its first command through the host's command registry, so
 * a syntax error anywhere means that nothing runs. Commands that ran before a failing one are not
 * undone.
 */
#include "script/ScriptRunner.h"

#include <maya/MGlobal.h>

#include "HostState.h"
#include "script/ScriptParser.h"

namespace wfhost {

MStatus runScript(const std::string& text, const std::string& source, CommandResult& result) {
    std::string error;
    unsigned errorLine = 0;
    const auto commands = parseScript(text, error, errorLine);
    const std::string where = source.empty() ? "line " : source + " line ";
    if (!commands) {
        MGlobal::displayError(MString(where + std::to_string(errorLine) + ": " + error));
        return MS::kFailure;
    }
    // Cleared only after parsing succeeds: a malformed script leaves the caller's result
    // untouched, and an empty script returns a blank one.
    result = CommandResult();
    for (const ScriptCommand& command : *commands) {
        const MStatus status = HostState::get().commands.run(command.name, command.arguments, result);
        if (!status) {
            MGlobal::displayError(
                MString(where + std::to_string(command.line) + ": " + command.name + " failed"));
            return status;
        }
    }
    return MS::kSuccess;
}

} // namespace wfhost
