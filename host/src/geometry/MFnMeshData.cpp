/*
 * Wraps mesh data for editing: the constructor attaches through setObject and reports its status,
 * while create attaches to a data object it has just made.
 */
#include <maya/MFnMeshData.h>

#include "geometry/GeometryObjects.h"
#include "values/StatusOut.h"

MFnMeshData::MFnMeshData(const MObject& data, MStatus* status) {
    wfhost::setStatus(status, setObject(data));
}

MObject MFnMeshData::create(MStatus* status) {
    object_ = MObject(std::make_shared<wfhost::MeshDataObject>());
    wfhost::setStatus(status, MS::kSuccess);
    return object_;
}
