/*
 * Tries the object as geometry data first, then as a live shape node of the wanted kind, whose
 * plug and world matrix are read. Anything else gives an empty reference.
 */
#include "geometry/GeometryRef.h"

#include "dag/DagQueries.h"
#include "geometry/GeometryObjects.h"
#include "graph/Node.h"

namespace wfhost {

GeometryRef geometryRef(const MObject& dataOrShape, MFn::Type shapeKind, const char* geometryPlug) {
    if (const auto* data = objectAs<GeometryObject>(dataOrShape)) {
        return {dataOrShape, data->matrix};
    }
    auto* node = objectAs<Node>(dataOrShape);
    if (node == nullptr || !node->alive() || node->apiType() != shapeKind) {
        return {};
    }
    return {dataOf(*node, geometryPlug), worldMatrixOf(*node)};
}

} // namespace wfhost
