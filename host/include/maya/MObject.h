#pragma once

#include <maya/MFn.h>

#include <memory>

namespace wfhost {
class HostObject;
}

// A handle to a host object: a node, an attribute, a value of data, a plug-in. Copies share the object,
// which lives as long as a handle or the host still refers to it.
class MObject {
public:
    MObject() = default;
    explicit MObject(std::shared_ptr<wfhost::HostObject> object) : object_(std::move(object)) {}

    bool isNull() const { return object_ == nullptr; }
    MFn::Type apiType() const;
    bool hasFn(MFn::Type type) const;
    const char* apiTypeStr() const;

    bool operator==(const MObject& other) const { return object_ == other.object_; }
    bool operator!=(const MObject& other) const { return object_ != other.object_; }

    // The host's own access to the object behind the handle.
    wfhost::HostObject* object() const { return object_.get(); }
    const std::shared_ptr<wfhost::HostObject>& shared() const { return object_; }

    static const MObject kNullObj;

private:
    std::shared_ptr<wfhost::HostObject> object_;
};
