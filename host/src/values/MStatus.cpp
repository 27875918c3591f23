/*
 * Turns status codes into fixed English text and reports them. Each report goes to stderr and, as
 * the same line without the newline, into the log of the shared host state.
 */
#include <maya/MStatus.h>

#include <maya/MString.h>

#include "HostState.h"

#include <cstdio>
#include <string>

MString MStatus::errorString() const {
    switch (code_) {
    case MS::kSuccess:
        return "Success";
    case MS::kFailure:
        return "Failure";
    case MS::kInsufficientMemory:
        return "Insufficient memory";
    case MS::kInvalidParameter:
        return "Invalid parameter";
    case MS::kLicenseFailure:
        return "License failure";
    case MS::kUnknownParameter:
        return "Unknown parameter";
    case MS::kNotImplemented:
        return "Not implemented";
    case MS::kNotFound:
        return "Not found";
    case MS::kEndOfFile:
        return "End of file";
    }
    // Without a default case above, compilers can warn about an enumerator that lacks text; other
    // values end here.
    return "Unknown status";
}

void MStatus::perror(const char* text) const {
    // Null text counts as empty, leaving a line such as ": Failure".
    const std::string line = std::string(text != nullptr ? text : "") + ": " + errorString().asChar();
    std::fprintf(stderr, "%s\n", line.c_str());
    wfhost::HostState::get().log.push_back({wfhost::Message::Kind::Status, line});
}

void MStatus::perror(const MString& text) const {
    perror(text.asChar());
}
