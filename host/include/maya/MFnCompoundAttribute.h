#pragma once

#include <maya/MFnAttribute.h>

// Makes attributes made of child attributes. Children are added before the compound joins a node type.
class MFnCompoundAttribute : public MFnAttribute {
public:
    MFnCompoundAttribute() = default;
    explicit MFnCompoundAttribute(const MObject& attribute, MStatus* status = nullptr)
        : MFnAttribute(attribute, status) {}

    MFn::Type type() const override { return MFn::kCompoundAttribute; }

    MObject create(const MString& longName, const MString& shortName, MStatus* status = nullptr);
    // Refused for an attribute that already has a parent or a place in a node type.
    MStatus addChild(const MObject& child);
    unsigned numChildren(MStatus* status = nullptr) const;
    MObject child(unsigned index, MStatus* status = nullptr) const;
};
