#pragma once

#include <maya/MFnAttribute.h>
#include <maya/MFnNumericData.h>

// Makes and edits numeric attributes. Two- and three-component types are compounds whose children are
// named after the attribute with "0", "1", "2" appended (createPoint: "X", "Y", "Z").
class MFnNumericAttribute : public MFnAttribute {
public:
    MFnNumericAttribute() = default;
    explicit MFnNumericAttribute(const MObject& attribute, MStatus* status = nullptr)
        : MFnAttribute(attribute, status) {}

    MFn::Type type() const override { return MFn::kNumericAttribute; }

    MObject create(const MString& longName, const MString& shortName, MFnNumericData::Type type,
                   double defaultValue = 0.0, MStatus* status = nullptr);
    // A numeric compound of three existing numeric or unit attributes.
    MObject create(const MString& longName, const MString& shortName, const MObject& child1,
                   const MObject& child2, const MObject& child3, MStatus* status = nullptr);
    MObject createPoint(const MString& longName, const MString& shortName, MStatus* status = nullptr);
    MFnNumericData::Type unitType(MStatus* status = nullptr) const;

    MStatus setDefault(bool value);
    MStatus setDefault(int value);
    MStatus setDefault(double value);
    MStatus setDefault(double first, double second);
    MStatus setDefault(double first, double second, double third);
    MStatus getDefault(double& value) const;
    MStatus getDefault(double& first, double& second, double& third) const;

    // Hard limits: values that a user sets are clamped to them.
    MStatus setMin(double value);
    MStatus setMin(double first, double second, double third);
    MStatus setMax(double value);
    MStatus setMax(double first, double second, double third);
    // Soft limits only guide an editor.
    MStatus setSoftMin(double value);
    MStatus setSoftMax(double value);
    bool hasMin() const;
    bool hasMax() const;
    bool hasSoftMin() const;
    bool hasSoftMax() const;
    MStatus getMin(double& value) const;
    MStatus getMax(double& value) const;
    MStatus getSoftMin(double& value) const;
    MStatus getSoftMax(double& value) const;

private:
    MObject createCompound(const MString& longName, const MString& shortName, MFnNumericData::Type type,
                           unsigned components, const char* const suffixes[], MStatus* status);
};
