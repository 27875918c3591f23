#pragma once

#include <maya/MFnData.h>
#include <maya/MMatrix.h>
#include <maya/MTransformationMatrix.h>

// Makes and reads matrix data objects.
class MFnMatrixData : public MFnData {
public:
    MFnMatrixData() = default;
    explicit MFnMatrixData(const MObject& data, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kMatrixData; }

    MObject create(const MMatrix& matrix, MStatus* status = nullptr);
    MObject create(const MTransformationMatrix& matrix, MStatus* status = nullptr);
    // The identity when the function set holds no matrix data.
    const MMatrix& matrix(MStatus* status = nullptr) const;
    MTransformationMatrix transformation(MStatus* status = nullptr) const;
    MStatus set(const MMatrix& matrix);
};
