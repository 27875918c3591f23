#pragma once

#include <maya/MMatrix.h>
#include <maya/MObject.h>

#include <optional>

namespace wfhost {

// What a geometry function set reads: the data object, and the matrix that world space applies. Data gives
// itself and its attached matrix; a shape node of `shapeKind` gives the data on its plug `geometryPlug`
// (evaluated at the normal context) and its world matrix.
struct GeometryRef {
    MObject data;
    std::optional<MMatrix> world;
};

GeometryRef geometryRef(const MObject& dataOrShape, MFn::Type shapeKind, const char* geometryPlug);

} // namespace wfhost
