#pragma once

#include <maya/MFn.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>

// The base of the function sets: a function set works on the object it is attached to.
class MFnBase {
public:
    MFnBase() = default;
    explicit MFnBase(const MObject& object) : object_(object) {}
    virtual ~MFnBase() = default;

    virtual MFn::Type type() const { return MFn::kBase; }
    MObject object(MStatus* status = nullptr) const;
    virtual MStatus setObject(const MObject& object);
    bool hasObj(MFn::Type type) const { return object_.hasFn(type); }

protected:
    MObject object_;
};
