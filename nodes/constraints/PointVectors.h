#pragma once

#include "solver/forces/Vector3.h"

#include <maya/MPoint.h>
#include <maya/MVector.h>

// The host's points and vectors as the host-free geometry of the constraint nodes takes them.
namespace weftrix {

inline Vector3 toVector3(const MPoint& point) {
    return {point.x, point.y, point.z};
}

inline Vector3 toVector3(const MVector& vector) {
    return {vector.x, vector.y, vector.z};
}

} // namespace weftrix
