/*
 * Carries a plug-in command's result to whoever ran it. The setResult overloads reduce their
 * values to numbers or texts with a kind, and write them to the result that the command registry
 * has made current for the run. The display calls pass straight on to MGlobal.
 */
#include <maya/MPxCommand.h>

#include <maya/MGlobal.h>

#include "HostState.h"

using wfhost::CommandResult;

namespace {

// The result of the running command; a scratch one when none runs.
CommandResult& result() {
    // Static so that the returned reference stays valid after the call.
    static CommandResult scratch;
    CommandResult* current = wfhost::HostState::get().commands.current;
    return current != nullptr ? *current : scratch;
}

void setNumbers(CommandResult::Kind kind, std::vector<double> numbers) {
    // Replaces the whole result, so values from an earlier setResult of another kind do not
    // linger.
    result() = CommandResult::ofNumbers(kind, std::move(numbers));
}

void setTexts(CommandResult::Kind kind, std::vector<std::string> texts) {
    result() = CommandResult::ofTexts(kind, std::move(texts));
}

} // namespace

void MPxCommand::setResult(bool value) {
    setNumbers(CommandResult::Kind::Bool, {value ? 1.0 : 0.0});
}
void MPxCommand::setResult(int value) {
    // Numbers of all kinds travel as doubles, which hold a 32-bit int exactly; the kind records
    // what they were.
    setNumbers(CommandResult::Kind::Int, {static_cast<double>(value)});
}
void MPxCommand::setResult(double value) {
    setNumbers(CommandResult::Kind::Double, {value});
}
void MPxCommand::setResult(const MString& value) {
    setTexts(CommandResult::Kind::String, {value.str()});
}
void MPxCommand::setResult(const char* value) {
    // Without this overload a string literal would pick setResult(bool), as a pointer converts to
    // bool ahead of any conversion to MString.
    setResult(MString(value));
}

void MPxCommand::setResult(const MIntArray& value) {
    setNumbers(CommandResult::Kind::IntArray, std::vector<double>(value.begin(), value.end()));
}

void MPxCommand::setResult(const MDoubleArray& value) {
    setNumbers(CommandResult::Kind::DoubleArray, std::vector<double>(value.begin(), value.end()));
}

void MPxCommand::setResult(const MStringArray& value) {
    std::vector<std::string> texts;
    for (const MString& text : value) {
        texts.push_back(text.str());
    }
    setTexts(CommandResult::Kind::StringArray, std::move(texts));
}

void MPxCommand::appendToResult(const MString& value) {
    CommandResult& target = result();
    // A result of another kind is dropped, not converted: setResult("a") followed by
    // appendToResult("b") leaves just {"b"}.
    if (target.kind != CommandResult::Kind::StringArray) {
        setTexts(CommandResult::Kind::StringArray, {});
    }
    result().texts.push_back(value.str());
}

void MPxCommand::clearResult() {
    result() = CommandResult();
}
void MPxCommand::displayInfo(const MString& text) {
    MGlobal::displayInfo(text);
}
void MPxCommand::displayWarning(const MString& text) {
    MGlobal::displayWarning(text);
}
void MPxCommand::displayError(const MString& text) {
    MGlobal::displayError(text);
}
