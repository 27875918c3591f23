#pragma once

#include <maya/MDoubleArray.h>
#include <maya/MObject.h>

// The collider's per-vertex maps follow the vertex count of its input mesh.
namespace weftrix {

struct ColliderMap {
    const MObject& attribute;
    // The value of a vertex that nobody painted: the neutral value of the map.
    double fill;
};

// The map's values on the node, read at the current time; when they are not one per vertex, a new array of
// `vertexCount` fill values replaces them on the node and is returned. A map of the right length is left
// as it is.
MDoubleArray repairedMap(const MObject& node, const ColliderMap& map, unsigned vertexCount);

} // namespace weftrix
