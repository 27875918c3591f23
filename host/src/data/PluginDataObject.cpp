#include "data/PluginDataObject.h"

#include "HostState.h"

namespace wfhost {

bool PluginDataObject::fits(const Attribute& attribute) const {
    if (attribute.kind != AttributeKind::Typed) {
        return false;
    }
    return attribute.dataType == MFnData::kAny ||
           ((attribute.dataType == MFnData::kPlugin || attribute.dataType == MFnData::kPluginGeometry) &&
            attribute.pluginTypeId == data_->typeId());
}

std::shared_ptr<PluginDataObject> makePluginData(const MTypeId& id) {
    const DataType* type = HostState::get().types.findData(id);
    if (type == nullptr || !type->creator) {
        return nullptr;
    }
    std::unique_ptr<MPxData> data(type->creator());
    if (!data) {
        return nullptr;
    }
    const MFn::Type apiType =
        type->kind == MPxData::kGeometryData ? MFn::kPluginGeometryData : MFn::kPluginData;
    return std::make_shared<PluginDataObject>(std::move(data), apiType);
}

} // namespace wfhost
