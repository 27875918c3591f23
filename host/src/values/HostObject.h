#pragma once

#include <maya/MFn.h>
#include <maya/MObject.h>

#include <memory>

namespace wfhost {

// The base of everything an MObject can hold.
class HostObject : public std::enable_shared_from_this<HostObject> {
public:
    virtual ~HostObject() = default;
    virtual MFn::Type apiType() const = 0;
    // True for the object's own kind and every kind it refines.
    virtual bool hasFn(MFn::Type type) const;

    MObject handle() { return MObject(shared_from_this()); }
};

// A handle to an object that the host holds through a const path.
inline MObject handleOf(const HostObject& object) {
    return MObject(std::const_pointer_cast<HostObject>(object.shared_from_this()));
}

// The object behind a handle as a given host class, or null when it is another kind.
template <typename T> T* objectAs(const MObject& handle) {
    return dynamic_cast<T*>(handle.object());
}
template <typename T> std::shared_ptr<T> sharedAs(const MObject& handle) {
    return std::dynamic_pointer_cast<T>(handle.shared());
}

} // namespace wfhost
