#pragma once

#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MString.h>

#include <memory>

namespace wfhost {

// The value of one plug. Which member counts depends on the attribute: numbers (booleans, integers,
// doubles, enums, and unit values in internal units, times in ticks) live in `number`; strings in `text`;
// matrices in `matrix` (null means the identity); any other data is a shared data object in `data`, so
// that meshes and plug-in data travel between nodes without copies.
struct DataValue {
    double number = 0.0;
    MString text;
    std::shared_ptr<const MMatrix> matrix;
    MObject data;
    // The children of a numeric compound gathered for a by-reference read (double3& and friends).
    double packed[3] = {0.0, 0.0, 0.0};

    const MMatrix& matrixOrIdentity() const { return matrix ? *matrix : MMatrix::identity; }
    void setMatrix(const MMatrix& value) { matrix = std::make_shared<const MMatrix>(value); }
};

} // namespace wfhost
