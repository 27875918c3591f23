/*
 * Gives access to the plug-in's own MPxData inside a data object. Attaching or creating sets
 * object_, and the accessors then unwrap it through PluginDataObject.
 */
#include <maya/MFnPluginData.h>

#include "data/PluginDataObject.h"
#include "values/StatusOut.h"

using wfhost::objectAs;
using wfhost::PluginDataObject;
using wfhost::setStatus;

MFnPluginData::MFnPluginData(const MObject& data, MStatus* status) {
    setStatus(status, setObject(data));
}

MStatus MFnPluginData::setObject(const MObject& object) {
    // Tests the concrete class, because the accessors below depend on it. A rejected object also
    // detaches the former one.
    object_ = objectAs<PluginDataObject>(object) != nullptr ? object : MObject();
    return object_.isNull() ? MS::kInvalidParameter : MS::kSuccess;
}

MObject MFnPluginData::create(const MTypeId& id, MStatus* status) {
    auto data = wfhost::makePluginData(id);
    // When no data can be made for the id, the function set ends up empty.
    object_ = data ? MObject(data) : MObject();
    setStatus(status, data ? MS::kSuccess : MS::kFailure);
    return object_;
}

MPxData* MFnPluginData::data(MStatus* status) {
    const auto* data = objectAs<PluginDataObject>(object_);
    setStatus(status, data != nullptr ? MS::kSuccess : MS::kFailure);
    // The pointer stays owned by the data object, so callers must not delete it or keep it after
    // that object is gone.
    return data != nullptr ? data->data() : nullptr;
}

const MPxData* MFnPluginData::constData(MStatus* status) const {
    const auto* data = objectAs<PluginDataObject>(object_);
    setStatus(status, data != nullptr ? MS::kSuccess : MS::kFailure);
    return data != nullptr ? data->data() : nullptr;
}

MTypeId MFnPluginData::typeId(MStatus* status) const {
    const MPxData* data = constData(status);
    return data != nullptr ? data->typeId() : MTypeId();
}
