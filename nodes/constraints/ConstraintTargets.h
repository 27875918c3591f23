#pragma once

#include "nodes/constraints/ConstraintAttributeBlock.h"

#include <maya/MDataBlock.h>
#include <maya/MStatus.h>

namespace weftrix {

// Whether a constraint's targets must pair one to one with its held vertices.
enum class TargetPairing { OnePerVertex, AsGiven };

// `outputPositions` of a constraint whose targets are its `initPositions` carried into world space by its
// `inputMatrix` (each taken as a point, w = 1). Fails, writing nothing, when an input cannot be read or,
// with OnePerVertex, when the targets and `vertexIndices` differ in length.
MStatus computeTargetPositions(MDataBlock& block, const ConstraintAttributes& attributes,
                               TargetPairing pairing);

} // namespace weftrix
