#pragma once

#include "values/HostObject.h"

#include <vector>

namespace wfhost {

// A set of element indices of one kind (mesh vertices, edges or polygons), kept ascending and without
// repeats, which is the order the iterators visit them in.
class ComponentObject : public HostObject {
public:
    explicit ComponentObject(MFn::Type kind) : kind_(kind) {}

    MFn::Type apiType() const override { return kind_; }
    bool hasFn(MFn::Type type) const override {
        return HostObject::hasFn(type) || type == MFn::kComponent || type == MFn::kSingleIndexedComponent;
    }

    void add(int index);
    const std::vector<int>& elements() const { return elements_; }

private:
    MFn::Type kind_;
    std::vector<int> elements_;
};

} // namespace wfhost
