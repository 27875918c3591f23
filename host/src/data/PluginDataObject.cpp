/*
 * Decides which typed attributes can hold a plug-in's value: those taking kAny, or those naming
 * its type id.
 */
#include "data/PluginDataObject.h"

namespace wfhost {

bool PluginDataObject::fits(const Attribute& attribute) const {
    if (attribute.kind != AttributeKind::Typed) {
        return false;
    }
    return attribute.dataType == MFnData::kAny ||
           ((attribute.dataType == MFnData::kPlugin || attribute.dataType == MFnData::kPluginGeometry) &&
            attribute.pluginTypeId == data_->typeId());
}

} // namespace wfhost
