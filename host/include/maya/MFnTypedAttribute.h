#pragma once

#include <maya/MFnAttribute.h>
#include <maya/MFnData.h>
#include <maya/MTypeId.h>

// Makes typed attributes: strings, matrices, arrays, geometry and plug-in data. The value is a data object
// (a string for kString).
class MFnTypedAttribute : public MFnAttribute {
public:
    MFnTypedAttribute() = default;
    explicit MFnTypedAttribute(const MObject& attribute, MStatus* status = nullptr)
        : MFnAttribute(attribute, status) {}

    MFn::Type type() const override { return MFn::kTypedAttribute; }

    MObject create(const MString& longName, const MString& shortName, MFnData::Type type,
                   MStatus* status = nullptr);
    // The default data has no default here, so that a call with the type alone takes the form above.
    MObject create(const MString& longName, const MString& shortName, MFnData::Type type,
                   const MObject& defaultData, MStatus* status = nullptr);
    MObject create(const MString& longName, const MString& shortName, const MTypeId& pluginDataId,
                   const MObject& defaultData = MObject::kNullObj, MStatus* status = nullptr);
    MFnData::Type attrType(MStatus* status = nullptr) const;
    MStatus setDefault(const MObject& defaultData);
    MStatus getDefault(MObject& defaultData) const;
};
