// The point iterator of the mesh data type, which offers no points.
#include "geometry/wfMeshGeomIterator.h"

// Both constructors pass the geometry to the base class and then run reset, which sets the current
// point and the point limit to 0, so a traversal is finished before its first point.
wfMeshGeomIterator::wfMeshGeomIterator(void* geometry, MObjectArray& components)
    : MPxGeometryIterator(geometry, components) {
    wfMeshGeomIterator::reset();
}

wfMeshGeomIterator::wfMeshGeomIterator(void* geometry, MObject& component)
    : MPxGeometryIterator(geometry, component) {
    wfMeshGeomIterator::reset();
}

MStatus wfMeshGeomIterator::reset() {
    MPxGeometryIterator::reset();
    // Set after the base reset, so that these zeros are the values that remain.
    setCurrentPoint(0);
    setMaxPoints(0);
    return MS::kSuccess;
}

MPoint wfMeshGeomIterator::point() const {
    return MPoint(0.0, 0.0, 0.0, 1.0);
}

void wfMeshGeomIterator::setPoint(const MPoint&) const {}
