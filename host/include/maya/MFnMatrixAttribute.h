/*
 * Makes matrix attributes through the attribute function set, with an element precision chosen at
 * creation.
 */
#pragma once

#include <maya/MFnAttribute.h>
#include <maya/MMatrix.h>

// Makes attributes that hold a 4x4 matrix (the identity by default).
class MFnMatrixAttribute : public MFnAttribute {
public:
    enum Type { kFloat, kDouble };

    MFnMatrixAttribute() = default;
    explicit MFnMatrixAttribute(const MObject& attribute, MStatus* status = nullptr)
        : MFnAttribute(attribute, status) {}

    MFn::Type type() const override { return MFn::kMatrixAttribute; }

    // A caller that wants the status must pass the type too, because a pointer does not convert to
    // Type.
    MObject create(const MString& longName, const MString& shortName, Type type = kDouble,
                   MStatus* status = nullptr);
    MStatus setDefault(const MMatrix& value);
};
