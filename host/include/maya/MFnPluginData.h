#pragma once

#include <maya/MFnData.h>
#include <maya/MPxData.h>
#include <maya/MTypeId.h>

// Makes values of a plug-in's registered data types and gives the plug-in's object behind one.
class MFnPluginData : public MFnData {
public:
    MFnPluginData() = default;
    explicit MFnPluginData(const MObject& data, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kPluginData; }
    MStatus setObject(const MObject& object) override;

    // A new value of the type with this id, made by the type's creator; fails for an id no type has.
    MObject create(const MTypeId& id, MStatus* status = nullptr);
    MPxData* data(MStatus* status = nullptr);
    const MPxData* constData(MStatus* status = nullptr) const;
    MTypeId typeId(MStatus* status = nullptr) const;
};
