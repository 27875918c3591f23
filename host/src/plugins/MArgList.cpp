/*
 * Holds a command's arguments as typed values and converts them when they are read. The numeric
 * readers share numberOf(), and the get() overloads wrap the as...() readers. A failed conversion
 * is reported through the status along with a neutral value such as 0 or an empty string.
 */
#include <maya/MArgList.h>

#include "values/NumberText.h"
#include "values/StatusOut.h"

using wfhost::setStatus;

namespace {

// The argument as a number: numbers and bools as they are, texts when the whole text reads as one.
std::optional<double> numberOf(const MArgList::Argument& argument) {
    if (const auto* text = std::get_if<MString>(&argument)) {
        return wfhost::parseDouble(text->str());
    }
    if (const auto* integer = std::get_if<int>(&argument)) {
        return *integer;
    }
    if (const auto* number = std::get_if<double>(&argument)) {
        return *number;
    }
    if (const auto* flag = std::get_if<bool>(&argument)) {
        return *flag ? 1.0 : 0.0;
    }
    // A string array has no reading as a number, so the numeric readers refuse it.
    return std::nullopt;
}

} // namespace

unsigned MArgList::length(MStatus* status) const {
    setStatus(status, MS::kSuccess);
    return static_cast<unsigned>(arguments_.size());
}

MString MArgList::asString(unsigned index, MStatus* status) const {
    // Turning string arrays away here is what allows the last line to dereference numberOf()
    // unchecked: once text and bool are handled too, an int or a double is left.
    if (index >= arguments_.size() || std::holds_alternative<MStringArray>(arguments_[index])) {
        setStatus(status, MS::kInvalidParameter);
        return MString();
    }
    setStatus(status, MS::kSuccess);
    const Argument& argument = arguments_[index];
    if (const auto* text = std::get_if<MString>(&argument)) {
        return *text;
    }
    if (const auto* flag = std::get_if<bool>(&argument)) {
        return *flag ? "true" : "false";
    }
    return MString(wfhost::formatNumber(*numberOf(argument)));
}

int MArgList::asInt(unsigned index, MStatus* status) const {
    const auto number = index < arguments_.size() ? numberOf(arguments_[index]) : std::nullopt;
    // Accepts only values that an int holds exactly. The text "7" and the double 2.0 pass; 2.5
    // differs from whatever int it becomes, and 3e9 differs from its clamped value, so both are
    // refused instead of being rounded or cut.
    if (!number || *number != static_cast<double>(wfhost::saturatingInt(*number))) {
        setStatus(status, MS::kInvalidParameter);
        return 0;
    }
    setStatus(status, MS::kSuccess);
    return wfhost::saturatingInt(*number);
}

double MArgList::asDouble(unsigned index, MStatus* status) const {
    const auto number = index < arguments_.size() ? numberOf(arguments_[index]) : std::nullopt;
    setStatus(status, number ? MS::kSuccess : MS::kInvalidParameter);
    return number.value_or(0.0);
}

bool MArgList::asBool(unsigned index, MStatus* status) const {
    if (index < arguments_.size()) {
        if (const auto* text = std::get_if<MString>(&arguments_[index])) {
            // Words are tried before numbers and in any letter case, so "ON" is true. Other texts
            // fall through to the numeric reading: "0" is false, "0.5" is true, and "maybe" fails
            // with false.
            const MString word = text->toLowerCase();
            if (word == "true" || word == "on" || word == "yes") {
                setStatus(status, MS::kSuccess);
                return true;
            }
            if (word == "false" || word == "off" || word == "no") {
                setStatus(status, MS::kSuccess);
                return false;
            }
        }
    }
    const auto number = index < arguments_.size() ? numberOf(arguments_[index]) : std::nullopt;
    setStatus(status, number ? MS::kSuccess : MS::kInvalidParameter);
    return number.value_or(0.0) != 0.0;
}

MStatus MArgList::get(unsigned index, int& value) const {
    MStatus status;
    const int read = asInt(index, &status);
    // `value` is written only on success, so a caller can preset a default and keep it when the
    // argument is absent or of the wrong kind.
    if (status) {
        value = read;
    }
    return status;
}

MStatus MArgList::get(unsigned index, MString& value) const {
    MStatus status;
    MString read = asString(index, &status);
    if (status) {
        value = read;
    }
    return status;
}

MStringArray MArgList::asStringArray(unsigned& index, MStatus* status) const {
    if (index >= arguments_.size() || !std::holds_alternative<MStringArray>(arguments_[index])) {
        setStatus(status, MS::kInvalidParameter);
        return MStringArray();
    }
    setStatus(status, MS::kSuccess);
    // The whole array is one argument, so the caller's index moves on by one, from 2 to 3 for
    // example, whatever the array's length. On failure it stays where it was.
    return std::get<MStringArray>(arguments_[index++]);
}

// Finds the first text argument equal to either spelling and returns its position, or -1 when
// there is none. Either spelling may be null, and the comparison is exact, including letter case.
int MArgList::flagIndex(const char* shortFlag, const char* longFlag) const {
    for (unsigned i = 0; i < arguments_.size(); ++i) {
        if (const auto* text = std::get_if<MString>(&arguments_[i])) {
            if ((shortFlag != nullptr && *text == shortFlag) || (longFlag != nullptr && *text == longFlag)) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

// The overloads keep the argument's own type, which the readers later test for, and return the
// list so that calls can be chained.
MArgList& MArgList::addArg(const MString& value) {
    arguments_.emplace_back(value);
    return *this;
}

MArgList& MArgList::addArg(int value) {
    arguments_.emplace_back(value);
    return *this;
}

MArgList& MArgList::addArg(double value) {
    arguments_.emplace_back(value);
    return *this;
}

MArgList& MArgList::addArg(bool value) {
    arguments_.emplace_back(value);
    return *this;
}

MArgList& MArgList::addArg(const MStringArray& value) {
    arguments_.emplace_back(value);
    return *this;
}
