#pragma once

#include <maya/MDataBlock.h>
#include <maya/MObject.h>

#include "geometry/GeometryObjects.h"

#include <memory>

namespace wfhost {

// Sets element 0 (the only instance) of a shape's world output array to `data` with the shape's world
// matrix attached, and marks the output clean.
void setWorldOutput(MDataBlock& block, const MObject& shape, const MObject& worldArray,
                    const std::shared_ptr<GeometryObject>& data);

} // namespace wfhost
