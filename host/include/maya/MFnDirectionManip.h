#pragma once

#include <maya/MDagPath.h>
#include <maya/MFnBase.h>
#include <maya/MPoint.h>
#include <maya/MVector.h>

// Works on a direction manipulator, a child of a manipulator container: an arrow from a start point along
// a direction. A new one starts at the origin pointing along +z.
class MFnDirectionManip : public MFnBase {
public:
    MFnDirectionManip() = default;
    explicit MFnDirectionManip(const MObject& manip, MStatus* status = nullptr);
    explicit MFnDirectionManip(const MDagPath& manip, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kDirectionManip; }
    MStatus setObject(const MObject& object) override;

    // The indices of the manipulator's values in its container, for the conversion callbacks.
    unsigned startPointIndex(MStatus* status = nullptr) const;
    unsigned directionIndex(MStatus* status = nullptr) const;
    MStatus setStartPoint(const MPoint& point);
    MStatus setDirection(const MVector& direction);
    MPoint startPoint(MStatus* status = nullptr) const;
    MVector direction(MStatus* status = nullptr) const;
    MString name(MStatus* status = nullptr) const;
};
