#pragma once

#include <maya/MObject.h>
#include <maya/MStatus.h>

#include "geometry/MeshSource.h"

namespace wfhost {

// Runs `read` on the mesh that a function set is attached to; without a mesh it fails.
template <typename Read> MStatus withMesh(const MObject& object, const Read& read) {
    const MeshSource source = meshSource(object);
    if (!source.valid()) {
        return MS::kFailure;
    }
    return read(source);
}

} // namespace wfhost
