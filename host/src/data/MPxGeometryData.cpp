/*
 * Supplies the default behavior of plug-in geometry data: no iterators, and component edits and
 * copies that report they did nothing. A geometry type overrides what it supports, and callers
 * must expect null iterators and false results. Only the matrix is actually stored here.
 */
#include <maya/MPxGeometryData.h>

#include "values/StatusOut.h"

MPxGeometryIterator* MPxGeometryData::iterator(MObjectArray&, MObject&, bool) {
    return nullptr;
}

MPxGeometryIterator* MPxGeometryData::iterator(MObjectArray&, MObject&, bool, bool) const {
    return nullptr;
}

bool MPxGeometryData::updateCompleteVertexGroup(MObject&) const {
    return false;
}

bool MPxGeometryData::deleteComponent(const MObjectArray&) {
    return false;
}

bool MPxGeometryData::deleteComponentsFromGroups(const MObjectArray&, MIntArray&, MIntArray&) {
    return false;
}

// Geometry that cannot copy itself more cleverly is copied whole by the host.
bool MPxGeometryData::smartCopy(const MPxGeometryData*) {
    return false;
}

MStatus MPxGeometryData::setMatrix(const MMatrix& matrix) {
    matrix_ = matrix;
    return MS::kSuccess;
}

const MMatrix& MPxGeometryData::matrix(MStatus* status) const {
    wfhost::setStatus(status, MS::kSuccess);
    return matrix_;
}
