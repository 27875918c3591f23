#pragma once

#include <optional>
#include <string>

#include "solver/ColliderInput.h"

// Why a collider record does not hold together as a mesh of its own, or nothing when it does: a point
// array that is not whole points or holds a number that is not finite, a triangle array that is not whole
// triangles, an edge array that is not whole edges or whose triangle pairs do not match it, a point id
// outside the record's points, or a triangle id outside its triangles (an edge needs a first triangle; a
// negative second one marks a border edge). The per-point maps are not checked: any length is taken.
std::optional<std::string> colliderRecordFault(const ColliderInput& record);
