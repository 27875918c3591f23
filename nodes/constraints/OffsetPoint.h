#pragma once

#include "solver/forces/Vector3.h"

namespace weftrix {

// A collider point pushed along its vertex normal by the collider's offset scaled by the vertex's map value;
// a negative offset or map value moves it inwards.
inline Vector3 offsetPoint(const Vector3& position, const Vector3& normal, double offset, double mapValue) {
    return position + (offset * mapValue) * normal;
}

} // namespace weftrix
