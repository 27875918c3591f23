#pragma once

// Entry points of a plug-in have C linkage and default visibility so that the host finds them with dlsym.
#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace MS {
enum MStatusCode {
    kSuccess = 0,
    kFailure,
    kInsufficientMemory,
    kInvalidParameter,
    kLicenseFailure,
    kUnknownParameter,
    kNotImplemented,
    kNotFound,
    kEndOfFile
};
} // namespace MS

using double2 = double[2];
using double3 = double[3];
using double4 = double[4];
using float2 = float[2];
using float3 = float[3];
using int2 = int[2];
using int3 = int[3];
