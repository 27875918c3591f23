/*
 * Attaches a matrix to geometry data and reads it back. Data with no matrix reads as identity with
 * success; an object that is not geometry data also gives identity, but with failure. Only the
 * status tells the two apart, and this holds for matrixIsIdentity() too.
 */
#include <maya/MFnGeometryData.h>

#include "geometry/GeometryObjects.h"
#include "values/StatusOut.h"

using wfhost::GeometryObject;
using wfhost::objectAs;
using wfhost::setStatus;

MFnGeometryData::MFnGeometryData(const MObject& data, MStatus* status) {
    setStatus(status, setObject(data));
}

MStatus MFnGeometryData::setMatrix(const MMatrix& matrix) {
    auto* geometry = objectAs<GeometryObject>(object_);
    if (geometry == nullptr) {
        return MS::kFailure;
    }
    geometry->matrix = matrix;
    return MS::kSuccess;
}

MStatus MFnGeometryData::getMatrix(MMatrix& matrix) const {
    const auto* geometry = objectAs<GeometryObject>(object_);
    matrix = geometry != nullptr && geometry->matrix ? *geometry->matrix : MMatrix::identity;
    return geometry != nullptr ? MS::kSuccess : MS::kFailure;
}

bool MFnGeometryData::matrixIsIdentity(MStatus* status) const {
    MMatrix matrix;
    setStatus(status, getMatrix(matrix));
    return matrix == MMatrix::identity;
}
