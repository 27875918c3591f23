#pragma once

#include <maya/MStatus.h>

namespace wfhost {

// Stores a status through an optional out-parameter, as every host call with an `MStatus*` does.
inline void setStatus(MStatus* out, MStatus value) {
    if (out != nullptr) {
        *out = value;
    }
}

} // namespace wfhost
