#include "data/DataObject.h"

#include "HostState.h"
#include "data/ArrayDataObjects.h"
#include "data/PluginDataObject.h"
#include "geometry/GeometryObjects.h"

#include <functional>
#include <utility>

namespace wfhost {

std::shared_ptr<DataObject> makeData(const std::string& sceneTypeName) {
    static const std::pair<const char*, std::function<std::shared_ptr<DataObject>()>> hostTypes[] = {
        {"mesh", [] { return std::make_shared<MeshDataObject>(); }},
        {"nurbsCurve", [] { return std::make_shared<CurveDataObject>(); }},
        {"Int32Array", [] { return std::make_shared<IntArrayDataObject>(); }},
        {"doubleArray", [] { return std::make_shared<DoubleArrayDataObject>(); }},
        {"vectorArray", [] { return std::make_shared<VectorArrayDataObject>(); }}};
    for (const auto& [name, make] : hostTypes) {
        if (sceneTypeName == name) {
            return make();
        }
    }
    const DataType* type = HostState::get().types.findData(sceneTypeName);
    return type != nullptr ? makePluginData(type->id) : nullptr;
}

} // namespace wfhost
