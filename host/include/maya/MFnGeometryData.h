#pragma once

#include <maya/MFnData.h>
#include <maya/MMatrix.h>

// Works on geometry data (meshes, curves, a plug-in's geometry data): the world matrix that a shape's world
// output attaches to it.
class MFnGeometryData : public MFnData {
public:
    MFnGeometryData() = default;
    explicit MFnGeometryData(const MObject& data, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kGeometryData; }

    MStatus setMatrix(const MMatrix& matrix);
    // The identity when the data carries no matrix.
    MStatus getMatrix(MMatrix& matrix) const;
    bool matrixIsIdentity(MStatus* status = nullptr) const;
    bool matrixIsNotIdentity(MStatus* status = nullptr) const { return !matrixIsIdentity(status); }
};
