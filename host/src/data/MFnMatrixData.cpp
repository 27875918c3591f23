/*
 * Creates, reads and changes matrix data objects. create attaches this function set to the new
 * object and returns a handle to it, so a later set changes the object the caller already holds.
 */
#include <maya/MFnMatrixData.h>

#include "data/ValueDataObjects.h"
#include "values/StatusOut.h"

using wfhost::MatrixDataObject;
using wfhost::objectAs;
using wfhost::setStatus;

MFnMatrixData::MFnMatrixData(const MObject& data, MStatus* status) {
    setStatus(status, setObject(data));
}

MObject MFnMatrixData::create(const MMatrix& matrix, MStatus* status) {
    auto data = std::make_shared<MatrixDataObject>();
    data->matrix = matrix;
    object_ = MObject(data);
    setStatus(status, MS::kSuccess);
    return object_;
}

MObject MFnMatrixData::create(const MTransformationMatrix& matrix, MStatus* status) {
    return create(matrix.asMatrix(), status);
}

const MMatrix& MFnMatrixData::matrix(MStatus* status) const {
    const auto* data = objectAs<MatrixDataObject>(object_);
    setStatus(status, data != nullptr ? MS::kSuccess : MS::kFailure);
    // The reference points into the data object and lasts only as long as that object; without
    // one, the shared identity is returned.
    return data != nullptr ? data->matrix : MMatrix::identity;
}

MTransformationMatrix MFnMatrixData::transformation(MStatus* status) const {
    return MTransformationMatrix(matrix(status));
}

MStatus MFnMatrixData::set(const MMatrix& matrix) {
    auto* data = objectAs<MatrixDataObject>(object_);
    if (data == nullptr) {
        return MS::kFailure;
    }
    // Written in place, so other handles to the same object see the change.
    data->matrix = matrix;
    return MS::kSuccess;
}
