/*
 * Creates an empty data value from its scene type name by running the registered creator and
 * wrapping the result in a PluginDataObject.
 */
#include "data/DataObject.h"

#include "HostState.h"
#include "data/PluginDataObject.h"

namespace wfhost {

std::shared_ptr<DataObject> makeData(const std::string& sceneTypeName) {
    const DataType* type = HostState::get().types.findData(sceneTypeName);
    if (type == nullptr || !type->creator) {
        return nullptr;
    }
    // The unique_ptr owns the creator's object until the wrapper takes it over.
    std::unique_ptr<MPxData> data(type->creator());
    if (!data) {
        return nullptr;
    }
    const MFn::Type apiType =
        type->kind == MPxData::kGeometryData ? MFn::kPluginGeometryData : MFn::kPluginData;
    return std::make_shared<PluginDataObject>(std::move(data), apiType);
}

} // namespace wfhost
