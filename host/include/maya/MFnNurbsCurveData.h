#pragma once

#include <maya/MFnGeometryData.h>

// Makes curve data objects, which a curve function set then fills (MFnNurbsCurve::create with the object
// as owner).
class MFnNurbsCurveData : public MFnGeometryData {
public:
    MFnNurbsCurveData() = default;
    explicit MFnNurbsCurveData(const MObject& data, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kNurbsCurveData; }

    MObject create(MStatus* status = nullptr);
};
