#pragma once

#include <maya/MFnAttribute.h>

// Makes attributes made of child attributes. Children are added before the compound joins a node type; a
// child may already have joined the type being initialized on its own, and then moves under the compound.
class MFnCompoundAttribute : public MFnAttribute {
public:
    MFnCompoundAttribute() = default;
    explicit MFnCompoundAttribute(const MObject& attribute, MStatus* status = nullptr)
        : MFnAttribute(attribute, status) {}

    MFn::Type type() const override { return MFn::kCompoundAttribute; }

    MObject create(const MString& longName, const MString& shortName, MStatus* status = nullptr);
    // Refused for an attribute that already has a parent or a place in another node type, and once the
    // compound has joined a node type.
    MStatus addChild(const MObject& child);
    unsigned numChildren(MStatus* status = nullptr) const;
    MObject child(unsigned index, MStatus* status = nullptr) const;
};
