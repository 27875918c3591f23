#pragma once

#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>

#include <variant>
#include <vector>

// The arguments of a command, each a string, an int, a double, a bool or a string array. Reading one as
// another kind converts where the text allows and fails otherwise.
class MArgList {
public:
    using Argument = std::variant<MString, int, double, bool, MStringArray>;
    // What an index past the arguments is called; flagIndex's -1 converts to it.
    static constexpr unsigned kInvalidArgIndex = 0xFFFFFFFFu;

    unsigned length(MStatus* status = nullptr) const;
    MString asString(unsigned index, MStatus* status = nullptr) const;
    int asInt(unsigned index, MStatus* status = nullptr) const;
    double asDouble(unsigned index, MStatus* status = nullptr) const;
    bool asBool(unsigned index, MStatus* status = nullptr) const;
    // Read as asInt and asString do; `value` is left alone when the argument does not convert.
    MStatus get(unsigned index, int& value) const;
    MStatus get(unsigned index, MString& value) const;
    // Reads the string array at `index` and moves `index` past it.
    MStringArray asStringArray(unsigned& index, MStatus* status = nullptr) const;
    // The index of a flag ("-n" or "-name"), or -1.
    int flagIndex(const char* shortFlag, const char* longFlag = nullptr) const;

    MArgList& addArg(const MString& value);
    MArgList& addArg(const char* value) { return addArg(MString(value)); }
    MArgList& addArg(int value);
    MArgList& addArg(double value);
    MArgList& addArg(bool value);
    MArgList& addArg(const MStringArray& value);

private:
    std::vector<Argument> arguments_;
};
