#include <maya/MStatus.h>

#include <maya/MString.h>

#include <cstdio>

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
    return "Unknown status";
}

void MStatus::perror(const char* text) const {
    std::fprintf(stderr, "%s: %s\n", text != nullptr ? text : "", errorString().asChar());
}

void MStatus::perror(const MString& text) const {
    perror(text.asChar());
}
