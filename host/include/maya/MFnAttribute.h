#pragma once

#include <maya/MFnBase.h>
#include <maya/MString.h>

namespace wfhost {
class Attribute;
}

// Reads and sets the names and flags that every kind of attribute has.
class MFnAttribute : public MFnBase {
public:
    MFnAttribute() = default;
    explicit MFnAttribute(const MObject& attribute, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kAttribute; }
    MStatus setObject(const MObject& object) override;

    MString name() const;
    MString shortName() const;
    MObject parent(MStatus* status = nullptr) const;

    bool isReadable() const;
    bool isWritable() const;
    bool isStorable() const;
    bool isKeyable() const;
    bool isHidden() const;
    bool isConnectable() const;
    bool isArray() const;
    bool indexMatters() const;
    bool isCached() const;
    bool isUsedAsColor() const { return false; }
    MStatus setReadable(bool flag);
    MStatus setWritable(bool flag);
    MStatus setStorable(bool flag);
    MStatus setKeyable(bool flag);
    MStatus setHidden(bool flag);
    MStatus setConnectable(bool flag);
    MStatus setArray(bool flag);
    MStatus setIndexMatters(bool flag);
    MStatus setCached(bool flag);
    MStatus setUsesArrayDataBuilder(bool flag);

protected:
    // The attribute being worked on; null when the function set holds no attribute.
    wfhost::Attribute* attribute() const;
    // Attaches the function set to a new attribute and returns its handle.
    MObject adopt(const std::shared_ptr<wfhost::Attribute>& attribute);
    // A refused create: the function set lets go of the attribute it held, so that the setters called
    // after it fail instead of changing an attribute made before. Sets the status to kInvalidParameter and
    // returns a null object.
    MObject refuse(MStatus* status);
};
