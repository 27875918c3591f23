#pragma once

#include <maya/MFnAttribute.h>

// Makes attributes whose value is one of a list of named shorts.
class MFnEnumAttribute : public MFnAttribute {
public:
    MFnEnumAttribute() = default;
    explicit MFnEnumAttribute(const MObject& attribute, MStatus* status = nullptr)
        : MFnAttribute(attribute, status) {}

    MFn::Type type() const override { return MFn::kEnumAttribute; }

    MObject create(const MString& longName, const MString& shortName, short defaultValue = 0,
                   MStatus* status = nullptr);
    // Refused when the name or the value is already a field.
    MStatus addField(const MString& name, short value);
    MString fieldName(short value, MStatus* status = nullptr) const;
    short fieldIndex(const MString& name, MStatus* status = nullptr) const;
    MStatus setDefault(short value);
};
