#pragma once

#include "solver/Matrix3.h"
#include "solver/forces/Vector3.h"

// How the direction of a line constraint and the normal of a plane constraint go between the node's own
// space and world space under the 3x3 part `linear` of the node's matrix (row vectors: v' = v linear).
// A line's direction is carried like any vector. A plane's normal is carried by the inverse transpose, so
// that it stays perpendicular to the carried plane under non-uniform scale and shear; for rotations and
// uniform scales both rules give the same direction. Host-free, so that they can be checked without a scene.
namespace weftrix {

enum class DirectionKind { Line, Plane };

// Whether `linear` maps space onto a plane, a line or a point (its determinant vanishes against the product
// of its rows' lengths): it then has no inverse and no inverse transpose.
bool isSingular(const Matrix3& linear);

// The direction in world space. Under a singular matrix a plane's normal is carried like a vector, so that
// it stays finite.
Vector3 directionToWorld(DirectionKind kind, const Vector3& direction, const Matrix3& linear);

// The node's own direction that shows as `world` in world space; false, leaving `direction` alone, when the
// matrix is singular and no direction maps there.
bool directionToNode(DirectionKind kind, const Vector3& world, const Matrix3& linear, Vector3& direction);

} // namespace weftrix
