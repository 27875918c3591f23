/*
 * Carries the outcome of a call as a single code that starts out as success. A bare code converts
 * to a status implicitly, so a function returning MStatus can return MS::kFailure directly, and
 * the same codes are repeated as class constants.
 */
#pragma once

#include <maya/MTypes.h>

// Declared only, because MString.h includes this header; code that calls errorString needs
// MString.h for the full type.
class MString;

// The outcome of a host call. Converts to true on success.
class MStatus {
public:
    using MStatusCode = MS::MStatusCode;
    static constexpr MStatusCode kSuccess = MS::kSuccess;
    static constexpr MStatusCode kFailure = MS::kFailure;
    static constexpr MStatusCode kInsufficientMemory = MS::kInsufficientMemory;
    static constexpr MStatusCode kInvalidParameter = MS::kInvalidParameter;
    static constexpr MStatusCode kLicenseFailure = MS::kLicenseFailure;
    static constexpr MStatusCode kUnknownParameter = MS::kUnknownParameter;
    static constexpr MStatusCode kNotImplemented = MS::kNotImplemented;
    static constexpr MStatusCode kNotFound = MS::kNotFound;
    static constexpr MStatusCode kEndOfFile = MS::kEndOfFile;

    MStatus() = default;
    MStatus(MStatusCode code) : code_(code) {}

    bool error() const { return code_ != MS::kSuccess; }
    MStatusCode statusCode() const { return code_; }
    void clear() { code_ = MS::kSuccess; }
    MString errorString() const;
    // Writes "text: <status text>" to the standard error stream.
    void perror(const char* text) const;
    void perror(const MString& text) const;

    // Explicit, so a status can stand in an if condition but cannot slip into arithmetic as 0 or
    // 1.
    explicit operator bool() const { return code_ == MS::kSuccess; }
    bool operator==(const MStatus& other) const { return code_ == other.code_; }
    bool operator==(MStatusCode code) const { return code_ == code; }
    bool operator!=(const MStatus& other) const { return code_ != other.code_; }
    bool operator!=(MStatusCode code) const { return code_ != code; }

private:
    MStatusCode code_ = MS::kSuccess;
};
