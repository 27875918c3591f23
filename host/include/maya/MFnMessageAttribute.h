#pragma once

#include <maya/MFnAttribute.h>

// Makes attributes that carry no value and only link nodes by their connections.
class MFnMessageAttribute : public MFnAttribute {
public:
    MFnMessageAttribute() = default;
    explicit MFnMessageAttribute(const MObject& attribute, MStatus* status = nullptr)
        : MFnAttribute(attribute, status) {}

    MFn::Type type() const override { return MFn::kMessageAttribute; }

    MObject create(const MString& longName, const MString& shortName, MStatus* status = nullptr);
};
