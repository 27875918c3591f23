// Per-vertex maps of the collider, brought to the vertex count of its input.
#include "nodes/constraints/ColliderMaps.h"

#include <maya/MFnDoubleArrayData.h>
#include <maya/MPlug.h>

namespace weftrix {

MDoubleArray repairedMap(const MObject& node, const ColliderMap& map, unsigned vertexCount) {
    MPlug plug(node, map.attribute);
    MDoubleArray values = MFnDoubleArrayData(plug.asMObject()).array();
    if (values.length() != vertexCount) {
        values = MDoubleArray(vertexCount, map.fill);
        // Written through the plug as an edit of the map: at the current time it stays on the node; at
        // another time it serves that evaluation, and the node's own map is repaired at the next normal one.
        plug.setValue(MFnDoubleArrayData().create(values));
    }
    return values;
}

} // namespace weftrix
