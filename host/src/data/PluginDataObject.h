#pragma once

#include <maya/MPxData.h>

#include "data/DataObject.h"

#include <memory>

namespace wfhost {

// A value of a data type that a plug-in registered: the plug-in's own object, behind a handle.
class PluginDataObject : public DataObject {
public:
    PluginDataObject(std::unique_ptr<MPxData> data, MFn::Type apiType)
        : data_(std::move(data)), apiType_(apiType) {}

    MFn::Type apiType() const override { return apiType_; }
    bool hasFn(MFn::Type type) const override { return type == MFn::kData || DataObject::hasFn(type); }
    MPxData* data() const { return data_.get(); }

    std::string sceneTypeName() const override { return data_->name().str(); }
    bool fits(const Attribute& attribute) const override;
    MStatus writeASCII(std::ostream& out) override { return data_->writeASCII(out); }
    MStatus readASCII(const MArgList& tokens, unsigned& lastElement) override {
        return data_->readASCII(tokens, lastElement);
    }

private:
    std::unique_ptr<MPxData> data_;
    MFn::Type apiType_;
};

} // namespace wfhost
