/*
 * Runs script text and converts its outcome to the type each caller asks for. The executeCommand
 * overloads go through run(), which hands the text to runScript and collects a CommandResult; the
 * overload then takes its numbers or its text. The status is that of the script, and the result is
 * written even when the script failed. sourceFile instead finds a file, reads it whole and runs
 * its text.
 */
#include <maya/MGlobal.h>

#include "HostState.h"
#include "script/ScriptRunner.h"
#include "values/StatusOut.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using wfhost::CommandResult;

namespace {

MStatus run(const MString& command, CommandResult& result) {
    return wfhost::runScript(command.str(), "", result);
}

// Runs a command and gives its numbers, as an int or double array.
template <typename Array> MStatus runForNumbers(const MString& command, Array& result) {
    CommandResult outcome;
    const MStatus status = run(command, outcome);
    result.clear();
    for (const double number : outcome.numbers) {
        // The element type is taken from the array itself, so an int array truncates: 2.7 is
        // stored as 2. The result[0] inside decltype is never evaluated, so the empty array is not
        // indexed.
        result.append(static_cast<std::remove_reference_t<decltype(result[0])>>(number));
    }
    return status;
}

// A full name as it is; a relative one only in the folders of the loaded plug-ins, never the working folder,
// so that a script lying where the user happens to work cannot stand in for a plug-in's own.
std::filesystem::path findScript(const std::string& fileName) {
    const std::filesystem::path name(fileName);
    if (name.is_absolute()) {
        return name;
    }
    // The first folder that holds the file wins, so the order of scriptFolders() decides between
    // scripts of the same name.
    for (const std::string& folder : wfhost::HostState::get().plugins.scriptFolders()) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (std::filesystem::is_regular_file(candidate)) {
            return candidate;
        }
    }
    return {};
}

} // namespace

MStatus MGlobal::executeCommand(const MString& command, bool, bool) {
    CommandResult result;
    return run(command, result);
}

MStatus MGlobal::executeCommand(const MString& command, MString& result, bool, bool) {
    CommandResult outcome;
    const MStatus status = run(command, outcome);
    result = MString(outcome.asText());
    return status;
}

MStatus MGlobal::executeCommand(const MString& command, MStringArray& result, bool, bool) {
    CommandResult outcome;
    const MStatus status = run(command, outcome);
    result.clear();
    // Only a string array keeps its separate items. A result of another kind becomes one element
    // holding its text, and a command without a result leaves the array empty.
    if (outcome.kind == CommandResult::Kind::StringArray) {
        for (const auto& text : outcome.texts) {
            result.append(MString(text));
        }
    } else if (outcome.kind != CommandResult::Kind::None) {
        result.append(MString(outcome.asText()));
    }
    return status;
}

MStatus MGlobal::executeCommand(const MString& command, int& result, bool, bool) {
    double number = 0.0;
    // Passes a double to select the overload below, then truncates toward zero: 2.9 gives 2 and
    // -2.9 gives -2.
    const MStatus status = executeCommand(command, number);
    result = static_cast<int>(number);
    return status;
}

MStatus MGlobal::executeCommand(const MString& command, double& result, bool, bool) {
    CommandResult outcome;
    const MStatus status = run(command, outcome);
    // Only the first number counts; a result without numbers reads as 0, so the status is needed
    // to tell that from a real 0.
    result = outcome.numbers.empty() ? 0.0 : outcome.numbers.front();
    return status;
}

MStatus MGlobal::executeCommand(const MString& command, MIntArray& result, bool, bool) {
    return runForNumbers(command, result);
}

MStatus MGlobal::executeCommand(const MString& command, MDoubleArray& result, bool, bool) {
    return runForNumbers(command, result);
}

MString MGlobal::executeCommandStringResult(const MString& command, bool, bool, MStatus* status) {
    MString result;
    wfhost::setStatus(status, executeCommand(command, result));
    return result;
}

MStatus MGlobal::sourceFile(const MString& fileName) {
    const std::filesystem::path path = findScript(fileName.str());
    // An empty path, for a script found nowhere, opens nothing.
    std::ifstream in(path);
    if (!in) {
        MGlobal::displayError(MString("Cannot find file \"") + fileName + "\" for source statement.");
        return MS::kFailure;
    }
    std::ostringstream text;
    text << in.rdbuf();
    CommandResult result;
    // The file name goes along with the text, where run() passes an empty name. The script's
    // result is dropped and only its status returned.
    return wfhost::runScript(text.str(), path.filename().string(), result);
}
